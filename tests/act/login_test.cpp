// Login, Form1's Login and the opening sequence against the ACT! stand-in:
// when the connection dialog appears, when ValidateUser is called, and what
// a failed validation leaves behind.
#include "act/act_login.h"
#include "forms/act_log_on.h"

#include <gtest/gtest.h>

#include "act/act_home.h"
#include "component_globals.h"

namespace tw::act {
namespace {

using act_testing::Events;
using act_testing::FieldText;
using act_testing::kChris;
using act_testing::kChrisPassword;
using act_testing::kDana;
using act_testing::kDanaPassword;
using act_testing::LogOnAs;
using act_testing::OpenedDatabase;
using automation::ScriptedUserInterface;
using automation::Variant;
using platform::act::DemoUsers;

using LoginFunction = bool (*)(Variant&);

// Pairs a login with the name shown in failure messages, so that one loop can put both through the
// same steps.
struct LoginVariant {
  const char* name;
  LoginFunction login;
};
// Gives LogOnActUser the same signature as Login. With kUntilValidated the dialog appears as long
// as gActValidated is false, even when a user is stored, whereas Login shows it only when no user
// is stored.
bool Form1Login(Variant& database) { return forms::LogOnActUser(database, forms::LogOnDialog::kUntilValidated); }
// The order matters: the test for a stored user picks Login as [0] and Form1Login as [1].
constexpr LoginVariant kBothLogins[] = {{"Login", &Login}, {"Form1Login", &Form1Login}};

class LoginTest : public act_testing::ActHome {
 protected:
  // The base class is constructed before these members, so the home folder is there when MakeDemo
  // writes the two databases into it.
  LoginTest()
      : single_user_(MakeDemo(DemoUsers::kSingleUser, "Solo.dbf")),
        multi_user_(MakeDemo(DemoUsers::kMultiUser, "Team.dbf")) {}

  std::filesystem::path single_user_;
  std::filesystem::path multi_user_;
};

TEST_F(LoginTest, SingleUserDatabaseIsUsableAtOnceWithoutValidating) {
  for (const LoginVariant& variant : kBothLogins) {
    SCOPED_TRACE(variant.name);
    OnFreshThread([&](ScriptedUserInterface&) {
      // A dialog would fail the run: nothing is queued for it.
      Globals().gActUser = "stale user";
      Globals().gActPassword = "stale password";
      Variant database = OpenedDatabase(single_user_);
      EXPECT_TRUE(variant.login(database));
      EXPECT_TRUE(Events("form").empty());
      EXPECT_TRUE(Events("act_validate").empty());
      // A login that returns true does not imply gActValidated: a single-user database needs no
      // validation, so the flag stays false and the stale user and password are neither used nor
      // cleared.
      EXPECT_FALSE(Globals().gActValidated);
      EXPECT_EQ(Globals().gActUser, "stale user");
      EXPECT_EQ(Globals().gActPassword, "stale password");
    });
  }
}

TEST_F(LoginTest, FirstCallWithoutAUserShowsTheDialogThenLaterCallsValidateWithoutIt) {
  OnFreshThread([&](ScriptedUserInterface& ui) {
    // Only one set of answers is queued, so a second dialog in the calls further down would find
    // no input and fail the run.
    ui.QueueFormInput("frmODBCLogon", LogOnAs(multi_user_, kChris, kChrisPassword));
    Variant first = OpenedDatabase(multi_user_);
    EXPECT_TRUE(Login(first));
    EXPECT_TRUE(Globals().gActValidated);
    EXPECT_EQ(Globals().gActUser, kChris);
    ASSERT_EQ(Events("form").size(), 1u);
    EXPECT_EQ(FieldText(Events("form")[0], "name"), "frmODBCLogon");
    EXPECT_EQ(*Events("form")[0]->Find("modal"), Variant(true));

    // Each procedure opens its own database object and logs in again.
    for (const LoginVariant& variant : kBothLogins) {
      Variant again = OpenedDatabase(multi_user_);
      EXPECT_TRUE(variant.login(again)) << variant.name;
    }
    EXPECT_EQ(Events("form").size(), 1u);
    const auto validations = Events("act_validate");
    // One validation from the first call and one from each of the two logins in the loop. The flag
    // gActValidated spares the user the dialog but not the database the check.
    ASSERT_EQ(validations.size(), 3u) << "ValidateUser on every call";
    for (const auto* validation : validations) {
      EXPECT_EQ(FieldText(validation, "user"), kChris);
      EXPECT_EQ(*validation->Find("ok"), Variant(true));
    }
    EXPECT_TRUE(ui.AllInputUsed());
  });
}

TEST_F(LoginTest, StoredUserNotYetValidatedSkipsTheDialogOnlyForTheActionClassLogin) {
  struct Case {
    LoginVariant variant;
    bool shows_dialog;
    const char* validated_user;
  } cases[] = {
      {kBothLogins[0], false, kChris},
      {kBothLogins[1], true, kDana},  // the dialog's user replaces the stored one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant.name);
    // Each case depends on a fresh thread starting with gActValidated false. If the first case's
    // success carried over, Form1Login would skip its dialog in the second.
    OnFreshThread([&](ScriptedUserInterface& ui) {
      Globals().gActUser = kChris;
      Globals().gActPassword = kChrisPassword;
      // Input is queued only where a dialog is expected. An unexpected dialog fails for want of
      // input, and a missing one is caught by AllInputUsed.
      if (c.shows_dialog) ui.QueueFormInput("frmODBCLogon", LogOnAs(multi_user_, kDana, kDanaPassword));
      Variant database = OpenedDatabase(multi_user_);
      EXPECT_TRUE(c.variant.login(database));
      EXPECT_EQ(Events("form").size(), c.shows_dialog ? 1u : 0u);
      ASSERT_EQ(Events("act_validate").size(), 1u);
      EXPECT_EQ(FieldText(Events("act_validate")[0], "user"), c.validated_user);
      EXPECT_TRUE(Globals().gActValidated);
      EXPECT_TRUE(ui.AllInputUsed());
    });
  }
}

TEST_F(LoginTest, WrongPasswordFailsEveryLaterCallWithoutTheDialogUntilTheValuesChange) {
  OnFreshThread([&](ScriptedUserInterface& ui) {
    ui.QueueFormInput("frmODBCLogon", LogOnAs(multi_user_, kChris, "not-the-password"));
    Variant database = OpenedDatabase(multi_user_);
    EXPECT_FALSE(Login(database));
    // The dialog stored the user and the wrong password before validation failed, and both remain.
    // Login finds a user, skips the dialog and fails again with the same values.
    for (int call = 0; call < 2; ++call) EXPECT_FALSE(Login(database)) << "later call " << call;
    EXPECT_EQ(Events("form").size(), 1u) << "the stored user keeps the dialog away";
    EXPECT_FALSE(Globals().gActValidated);
    EXPECT_EQ(Globals().gActPassword, "not-the-password");
    for (const auto* validation : Events("act_validate")) EXPECT_EQ(*validation->Find("ok"), Variant(false));

    // Form1's Login gives the user another chance through the dialog.
    ui.QueueFormInput("frmODBCLogon", LogOnAs(multi_user_, kChris, kChrisPassword));
    // The flag gActValidated is still false, so this login asks again and its answers replace the
    // stored password. The plain Login after it succeeds with the new values, without queued
    // input.
    EXPECT_TRUE(Form1Login(database));
    EXPECT_EQ(Events("form").size(), 2u);
    EXPECT_TRUE(Login(database));
    EXPECT_TRUE(ui.AllInputUsed());
  });
  OnFreshThread([&](ScriptedUserInterface&) {
    Globals().gActUser = kChris;
    Globals().gActPassword = "wrong";
    Variant database = OpenedDatabase(multi_user_);
    EXPECT_FALSE(Login(database));
    // Changing the stored value is enough for the same open database to validate: an earlier
    // failure is not remembered.
    Globals().gActPassword = kChrisPassword;  // as the dialog would store it
    EXPECT_TRUE(Login(database));
  });
}

TEST_F(LoginTest, ValidationOnceSucceededIsNeverTakenBack) {
  OnFreshThread([&](ScriptedUserInterface&) {
    Globals().gActUser = kChris;
    Globals().gActPassword = kChrisPassword;
    Variant database = OpenedDatabase(multi_user_);
    ASSERT_TRUE(Login(database));
    Globals().gActPassword = "changed";
    // The return value and the flag part ways here: the call fails because the new password is
    // wrong, yet gActValidated stays true from the first success. As Form1Login goes by that flag,
    // it fails as well without offering the dialog.
    EXPECT_FALSE(Login(database));
    EXPECT_FALSE(Form1Login(database)) << "no dialog once validated";
    EXPECT_TRUE(Globals().gActValidated);
    EXPECT_TRUE(Events("form").empty());
  });
}

TEST_F(LoginTest, CancelledDialogStillValidatesTheEmptyUserAndShowsAgainNextTime) {
  OnFreshThread([&](ScriptedUserInterface& ui) {
    for (int call = 0; call < 2; ++call) {
      // Cancelling leaves gActUser empty, so ValidateUser is called with an empty name and fails.
      // The next Login again finds no user and opens the dialog, hence one cancel queued per call.
      ui.QueueFormInput("frmODBCLogon", {{automation::FormAction::kClick, "cmdCancel", -1, ""}});
      Variant database = OpenedDatabase(multi_user_);
      EXPECT_FALSE(Login(database));
    }
    EXPECT_EQ(Events("form").size(), 2u);
    ASSERT_EQ(Events("act_validate").size(), 2u);
    EXPECT_EQ(FieldText(Events("act_validate")[0], "user"), "");
    EXPECT_TRUE(ui.AllInputUsed());
  });
}

TEST_F(LoginTest, OpeningSequenceOpensTheNamedDatabaseAndReportsAFailedValidation) {
  OnFreshThread([&](ScriptedUserInterface&) {
    Variant name(single_user_.string());
    std::optional<outside::ActDatabase> database = OpenContactDatabase(name);
    ASSERT_TRUE(database.has_value());
    EXPECT_TRUE(database->IsOpen());
    ASSERT_EQ(Events("act_open").size(), 1u);
    EXPECT_EQ(FieldText(Events("act_open")[0], "database"), single_user_.string());
    EXPECT_EQ(FieldText(Events("act_open")[0], "object"), "ACTOLE.DATABASE");
    EXPECT_TRUE(Events("message_box").empty());
  });
  OnFreshThread([&](ScriptedUserInterface&) {
    Globals().gActUser = kDana;
    // The password is a valid one, but it belongs to the other user, so this shows that the pair
    // is checked and not just the password.
    Globals().gActPassword = kChrisPassword;
    Variant name(multi_user_.string());
    // A failed validation is reported in the message box and gives the caller an empty optional
    // instead of an error.
    EXPECT_FALSE(OpenContactDatabase(name).has_value());
    const auto boxes = Events("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(FieldText(boxes[0], "prompt"), "Failed user validation process!!!");
    EXPECT_EQ(FieldText(boxes[0], "buttons"), "OK");
    EXPECT_EQ(FieldText(boxes[0], "title"), "");
  });
}

TEST_F(LoginTest, OpeningSequenceLetsTheErrorOfADatabaseThatCannotBeOpenedPass) {
  OnFreshThread([&](ScriptedUserInterface&) {
    Variant name((home() / "Missing.dbf").string());
    // Unlike a failed validation, an error from opening reaches the caller with its number and
    // description, and no message box is shown on the way.
    const automation::AutomationError error = testing::ErrorRaisedBy([&] { OpenContactDatabase(name); });
    EXPECT_EQ(error.number(), automation::vberr::kAutomationError);
    EXPECT_NE(error.description().find("Missing.dbf"), std::string::npos) << error.description();
    EXPECT_TRUE(Events("message_box").empty());
  });
}

}  // namespace
}  // namespace tw::act
