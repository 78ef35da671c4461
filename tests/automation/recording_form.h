// Small forms for the user-interface tests: they log every event their
// controls fire, so a test sees exactly what an input set off.
#pragma once

#include <string>
#include <vector>

#include "automation/apartment.h"
#include "automation/form.h"

namespace tw::automation::testing {

inline const char* EventName(FormEvent event) {
  switch (event) {
    case FormEvent::kClick: return "Click";
    case FormEvent::kChange: return "Change";
    case FormEvent::kDblClick: return "DblClick";
    case FormEvent::kMouseDown: return "MouseDown";
    case FormEvent::kMouseUp: return "MouseUp";
    case FormEvent::kNodeClick: return "NodeClick";
  }
  return "?";
}

inline Control MakeControl(std::string name, ControlKind kind, int tab_index, std::string caption = {}) {
  Control control;
  control.name = std::move(name);
  control.kind = kind;
  control.tab_index = tab_index;
  control.caption = std::move(caption);
  return control;
}

// A dialog with one control of each kind that takes input, plus a hidden and
// a disabled box. Its load fills the colour list; OK and Cancel unload it.
class RecordingForm : public Form {
 public:
  RecordingForm() : Form("frmTest", "Test Dialog", 4000, 3000) {
    Add(MakeControl("lblName", ControlKind::kLabel, 0, "&Name:"));
    Add(MakeControl("txtName", ControlKind::kTextBox, 1));
    Control secret = MakeControl("txtSecret", ControlKind::kTextBox, 2);
    secret.password_char = "*";
    Add(secret);
    Control colours = MakeControl("cboColour", ControlKind::kComboBox, 3);
    colours.sorted = true;
    Add(colours);
    Control all = MakeControl("chkAll", ControlKind::kCheckBox, 4, "All &Dates");
    all.value = Variant(static_cast<int16_t>(1));
    Add(all);
    Add(MakeControl("dtpStart", ControlKind::kDatePicker, 5));
    Control hidden = MakeControl("txtHidden", ControlKind::kTextBox, 6);
    hidden.visible = false;
    hidden.text = "unseen";
    Add(hidden);
    Control locked = MakeControl("txtLocked", ControlKind::kTextBox, 7);
    locked.enabled = false;
    Add(locked);
    Control ok = MakeControl("cmdOK", ControlKind::kCommandButton, 8, "&OK");
    ok.is_default = true;
    Add(ok);
    Control cancel = MakeControl("cmdCancel", ControlKind::kCommandButton, 9, "Cancel");
    cancel.is_cancel = true;
    Add(cancel);
  }

  std::vector<std::string> fired;
  int loads = 0;
  // When set, the OK button asks this question before unloading.
  std::string question_on_ok;

 protected:
  void OnLoad() override {
    ++loads;
    fired.push_back("Load");
    Control& colours = control("cboColour");
    for (const char* colour : {"red", "Green", "blue"}) colours.AddItem(colour);
    colours.SelectIndex(0);
  }

  void OnEvent(const Control& control, FormEvent event) override {
    fired.push_back(control.DisplayName() + ":" + EventName(event));
    if (event != FormEvent::kClick) return;
    if (control.name == "cmdOK" && !question_on_ok.empty()) {
      Apartment::Current().ui().MessageBox(question_on_ok, 4, "");
    }
    if (control.name == "cmdOK" || control.name == "cmdCancel") Unload();
  }
};

// A product tree like the detail view: a root and its children; a mouse
// button going down or up copies the selected node's text to the clipboard.
class TreeForm : public Form {
 public:
  TreeForm() : Form("frmTree", "Detail View", 6972, 5208) {
    Add(MakeControl("Label5", ControlKind::kLabel, 0, "Select the item"));
    Control tree = MakeControl("TreeView1", ControlKind::kTreeView, 1);
    tree.nodes = {{"Product/Item", "Product/Item", ""}, {"Widget", "Widget", "Product/Item"},
                  {"Gadget", "Gadget", "Product/Item"}};
    Add(tree);
  }

  // Each event with the node selected when it fired.
  std::vector<std::string> fired;
  bool unload_on_mouse_down = false;

 protected:
  void OnEvent(const Control& control, FormEvent event) override {
    fired.push_back(std::string(EventName(event)) + ":" + control.selected_key);
    if (event == FormEvent::kMouseDown || event == FormEvent::kMouseUp) {
      Apartment::Current().ui().SetClipboardText("");
      Apartment::Current().ui().SetClipboardText(control.selected_key);
    }
    if (event == FormEvent::kMouseDown && unload_on_mouse_down) Unload();
  }
};

}  // namespace tw::automation::testing
