#include "forms/detail_view_form.h"

#include <algorithm>
#include <functional>

#include "automation/apartment.h"
#include "automation/error.h"
#include "component_globals.h"
#include "forms/act_log_on.h"
#include "outside/act.h"

namespace tw::forms {

namespace {

using automation::Control;
using automation::ControlKind;
using automation::MakeControl;

constexpr int16_t kProductNameField = 26;
constexpr int16_t kProductList = 1;

// The load goes on past a failing step, as the window must open whatever
// the database does. True when the step ran without error.
bool Attempt(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const automation::AutomationError&) {
    return false;
  }
}

bool HasNode(const Control& tree, const std::string& key) {
  return std::any_of(tree.nodes.begin(), tree.nodes.end(),
                     [&](const automation::TreeNode& node) { return node.key == key; });
}

// Adding a node whose key the tree holds already fails, so a name that
// occurs twice is shown once, at its first place. A nameless product has
// no key to be found by and nothing to copy; it is left out too.
void AddProductNode(Control& tree, const std::string& name) {
  if (name.empty() || HasNode(tree, name)) return;
  tree.nodes.push_back({name, name, kProductTreeRoot});
}

}  // namespace

DetailViewForm::DetailViewForm() : Form("Form1", "Korvane (ACT!) Detail View", 6972, 5208) {
  Add(MakeControl(ControlKind::kLabel, "Label5", "Select the Item required,This is then copied to the ClipBoard", 30, 30, 6975,
           615, 0));
  Add(MakeControl(ControlKind::kLabel, "Label3", "Source Tree", 156, 720, 1788, 288, 1));
  Add(MakeControl(ControlKind::kTreeView, "TreeView1", "", 240, 1080, 6648, 3912, 2));
  Control images = MakeControl(ControlKind::kImageList, "ImageList1", "", 0, 0, 0, 0, 3);
  images.visible = false;
  Add(images);
}

bool DetailViewForm::Login(automation::Variant& objDatabase) {
  return LogOnActUser(objDatabase, LogOnDialog::kUntilValidated);
}

void DetailViewForm::Form_Load() {
  ComponentGlobals& globals = Globals();
  outside::ActDatabase database;
  Attempt([&] { database = outside::ActDatabase::Create(); });
  Attempt([&] {
    automation::Variant name(globals.gDbName);
    database.Open(name);
  });
  bool validated = false;
  Attempt([&] {
    automation::Variant handle(database.object());
    validated = Login(handle);
  });
  if (!validated) {
    automation::ShowErrorMessage("Failed user validation process!!!");
    return;
  }
  outside::ActRecordSet products;
  Attempt([&] { products = database.ListTable(); });
  Attempt([&] { products.SetScope(kProductList); });
  Attempt([&] { products.MoveFirst(); });
  Control& tree = control("TreeView1");
  tree.nodes.push_back({kProductTreeRoot, kProductTreeRoot, ""});
  Attempt([&] { products.MoveFirst(); });
  // A walk whose end test or move fails stops there instead of going round
  // for ever on a list that cannot move.
  bool at_end = true;
  while (Attempt([&] { at_end = products.IsEOF(); }) && !at_end) {
    Attempt([&] { AddProductNode(tree, products.Data(kProductNameField).ToString()); });
    if (!Attempt([&] { products.MoveNext(); })) break;
  }
  products = {};
  Attempt([&] { database.Close(); });
}

void DetailViewForm::CopySelectedNode() {
  automation::UserInterface& ui = automation::Apartment::Current().ui();
  ui.SetClipboardText("");
  const Control& tree = control("TreeView1");
  const auto selected = std::find_if(tree.nodes.begin(), tree.nodes.end(), [&](const automation::TreeNode& node) {
    return !tree.selected_key.empty() && node.key == tree.selected_key;
  });
  if (selected != tree.nodes.end()) ui.SetClipboardText(selected->text);
}

void DetailViewForm::TreeView1_MouseDown() { CopySelectedNode(); }

void DetailViewForm::TreeView1_MouseUp() { CopySelectedNode(); }

void DetailViewForm::OnEvent(const Control& control, automation::FormEvent event) {
  if (control.name != "TreeView1") return;
  if (event == automation::FormEvent::kMouseDown) TreeView1_MouseDown();
  else if (event == automation::FormEvent::kMouseUp) TreeView1_MouseUp();
}

void ShowDetailViewModeless() {
  ComponentGlobals& globals = Globals();
  if (!globals.Form1) globals.Form1 = std::make_shared<DetailViewForm>();
  automation::Apartment::Current().ui().ShowModeless(*globals.Form1);
}

}  // namespace tw::forms
