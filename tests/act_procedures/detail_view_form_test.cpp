// Form1, the detail view: the product tree and the clipboard.
#include "forms/detail_view_form.h"

#include <gtest/gtest.h>

#include "act_procedures/procedure_home.h"
#include "automation/form_input.h"

namespace tw::act::testing {
namespace {

using automation::FormAction;
using automation::FormStep;
using forms::DetailViewForm;
using forms::ShowDetailViewModeless;

// Shows Form1 modelessly in a fresh home, then reads the TreeView1 nodes and the clipboard to
// check what the load and the node clicks did. The tests reach the form through the thread's own
// Globals().Form1, cast without a check, so each one calls ShowDetailViewModeless before reading
// it. Input for the form or the login dialog that opens while it loads is queued ahead of that
// call; later clicks go straight to the loaded form.
DetailViewForm& TheForm() { return static_cast<DetailViewForm&>(*Globals().Form1); }

std::vector<std::string> NodeTexts() {
  std::vector<std::string> texts;
  for (const auto& node : TheForm().control("TreeView1").nodes) texts.push_back(node.text);
  return texts;
}

// A product's node can be named by its text, because the tree uses the same string for a node's
// key and its text.
FormStep ClickNode(std::string key) { return {FormAction::kNode, "TreeView1", -1, std::move(key)}; }

TEST(DetailView, ShowsEachProductOnceUnderTheRootAndStaysOpen) {
  InFreshHome([](ProcedureHome&) {
    ShowDetailViewModeless();
    const DetailViewForm& form = TheForm();
    EXPECT_TRUE(form.loaded());
    EXPECT_EQ(form.caption(), "Korvane (ACT!) Detail View");
    // The comparison is ordered: the root comes first, then the ten demo products. The 11 nodes
    // expected by other tests are this same total, so a change to the demo list touches them too.
    EXPECT_EQ(NodeTexts(), (std::vector<std::string>{"Product/Item", "Widget A100", "Widget B200", "Gadget Pro",
                                                     "Consulting Day", "Installation Service",
                                                     "Support Contract (1 year)", "Training Course", "Spare Parts Kit",
                                                     "Extended Warranty", "Crème Espresso Machine"}));
    for (const auto& node : form.control("TreeView1").nodes) {
      EXPECT_EQ(node.key, node.text);
      EXPECT_EQ(node.parent_key, node.key == "Product/Item" ? "" : "Product/Item");
    }
    const auto shown = ProcedureHome::Events("form");
    // An assertion that ends the test here, since the next line indexes the first event.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->Find("modal")->ToBoolean(), false);
  });
}

TEST(DetailView, ClickingANodeLeavesItsTextOnTheClipboard) {
  InFreshHome([](ProcedureHome& home) {
    // Queued before the form is shown, as this click is taken during the call that shows it; the
    // second click needs the form still loaded.
    home.ui().QueueFormInput("Form1", {ClickNode("Gadget Pro")});
    ShowDetailViewModeless();
    EXPECT_EQ(home.ui().ClipboardText(), "Gadget Pro");
    automation::ApplyFormStep(TheForm(), ClickNode("Product/Item"));
    EXPECT_EQ(home.ui().ClipboardText(), "Product/Item");
  });
}

TEST(DetailView, WithNoNodeSelectedTheClipboardIsEmptied) {
  InFreshHome([](ProcedureHome& home) {
    // Seeds the clipboard, so that the empty text at the end can only come from the mouse handler
    // and not from a clipboard never written.
    home.ui().SetClipboardText("earlier");
    ShowDetailViewModeless();
    TheForm().TreeView1_MouseUp();
    EXPECT_EQ(home.ui().ClipboardText(), "");
  });
}

TEST(DetailView, ATreeIsBuiltOnceWhileTheFormStaysLoaded) {
  InFreshHome([](ProcedureHome& home) {
    ShowDetailViewModeless();
    // Goes into list 1, the product list, while the tree already exists. The second show must
    // still give 11 nodes; only after the unload does a new load read the added name, as the last
    // node.
    home.Sql().Execute("INSERT INTO list_entries (list_id, name) VALUES (1, 'Late Addition')");
    ShowDetailViewModeless();
    EXPECT_EQ(NodeTexts().size(), 11u);
    TheForm().Unload();  // the close box
    ShowDetailViewModeless();
    EXPECT_EQ(NodeTexts().back(), "Late Addition");
  });
}

TEST(DetailView, AFailedOrImpossibleLoginShowsTheMessageAndAnEmptyTree) {
  // Form1's own Login asks for a user until one was validated, even when
  // one is stored.
  InFreshHome(
      [](ProcedureHome& home) {
        Globals().gActUser = "Chris Morgan";
        Globals().gActPassword = "Morgan-Demo-1";
        home.ui().QueueFormInput("frmODBCLogon", {{FormAction::kType, "txtDatabase", -1, home.database().string()},
                                                  {FormAction::kType, "txtUID", -1, "Chris Morgan"},
                                                  {FormAction::kType, "txtPWD", -1, "not it"},
                                                  {FormAction::kClick, "cmdOK", -1, ""}});
        ShowDetailViewModeless();
        // Proves the login dialog really opened and took all four steps, so the message comes from
        // the rejected password and not from a path that skipped the dialog.
        EXPECT_TRUE(home.ui().AllInputUsed());
        EXPECT_EQ(ProcedureHome::MessageBoxes(), std::vector<std::string>{"Failed user validation process!!!"});
        EXPECT_TRUE(NodeTexts().empty());
        EXPECT_TRUE(TheForm().loaded());
      },
      platform::act::DemoUsers::kMultiUser);
  // A database that cannot be opened: every step fails, the load does not.
  InFreshHome([](ProcedureHome& home) {
    // The Database folder exists but this file does not. One message box is expected in all, so
    // the steps that fail after the validation stay silent.
    Globals().gDbName = (home.home() / "Database" / "Missing.dbf").string();
    ShowDetailViewModeless();
    EXPECT_EQ(ProcedureHome::MessageBoxes(), std::vector<std::string>{"Failed user validation process!!!"});
    EXPECT_TRUE(NodeTexts().empty());
  });
}

TEST(DetailView, ValidatingThroughTheDialogFillsTheTree) {
  InFreshHome(
      [](ProcedureHome& home) {
        home.ui().QueueFormInput("frmODBCLogon", {{FormAction::kType, "txtDatabase", -1, home.database().string()},
                                                  {FormAction::kType, "txtUID", -1, "Dana Whitfield"},
                                                  {FormAction::kType, "txtPWD", -1, "Whitfield-Demo-2"},
                                                  {FormAction::kClick, "cmdOK", -1, ""}});
        ShowDetailViewModeless();
        EXPECT_TRUE(ProcedureHome::MessageBoxes().empty());
        EXPECT_EQ(NodeTexts().size(), 11u);
        // A successful dialog login is also recorded in the thread's globals, beyond filling the
        // tree.
        EXPECT_TRUE(Globals().gActValidated);
      },
      platform::act::DemoUsers::kMultiUser);
}

}  // namespace
}  // namespace tw::act::testing
