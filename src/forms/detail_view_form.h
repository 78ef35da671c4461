// Form1, "Korvane (ACT!) Detail View": the products of ACT!'s product list
// as a tree under "Product/Item". Pressing or releasing a mouse button over
// the tree puts the selected node's text on the clipboard. It is modeless,
// has no buttons and is closed with the window's close box.
#pragma once

#include "automation/form.h"
#include "automation/variant.h"

namespace tw::forms {

inline constexpr const char* kProductTreeRoot = "Product/Item";

class DetailViewForm : public automation::Form {
 public:
  DetailViewForm();

  // The handlers, by the names the form gives them.
  // Fills the tree from the database named by gDbName. Never fails as a
  // whole: a failing step is skipped, and after a failed validation the
  // tree stays empty.
  void Form_Load();
  void TreeView1_MouseDown();
  void TreeView1_MouseUp();

  // The form's own Login: shows the connection dialog whenever no
  // validation has succeeded on the thread yet.
  bool Login(automation::Variant& objDatabase);

 protected:
  void OnLoad() override { Form_Load(); }
  void OnEvent(const automation::Control& control, automation::FormEvent event) override;

 private:
  void CopySelectedNode();
};

// Shows the thread's one Form1 modeless, loading it first if it is not
// loaded, and returns at once.
void ShowDetailViewModeless();

}  // namespace tw::forms
