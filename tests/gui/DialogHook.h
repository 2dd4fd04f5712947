// Scripted modal dialogs: wx/testing.h with failures reported to GoogleTest, and an
// expectation for the directory dialog, which wx/testing.h does not cover.
#pragma once

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/modalhook.h>

#define wxTEST_DIALOG_HOOK_CLASS TestDialogHook
#include <wx/testing.h>

// The hook that wxTEST_DIALOG installs: a dialog other than the expected one fails the test
// and is cancelled.
class TestDialogHook : public wxTestingModalHook {
  public:
    TestDialogHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func), file_(file), line_(line) {}

  protected:
    int Enter(wxDialog* dialog) override {
        const int result = wxTestingModalHook::Enter(dialog);
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void ReportFailure(const wxString& message) override {
        ADD_FAILURE_AT(file_, line_) << message;
    }

  private:
    const char* file_;
    int line_;
};

// Installed for the whole test run: any modal dialog outside wxTEST_DIALOG fails the test and
// is cancelled, so that no test waits for a person.
class UnexpectedDialogHook : public wxModalDialogHook {
  public:
    UnexpectedDialogHook() { Register(); }
    ~UnexpectedDialogHook() override { Unregister(); }

  protected:
    int Enter(wxDialog* dialog) override {
        ADD_FAILURE() << "Unexpected modal dialog \"" << dialog->GetTitle() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The directory dialog: answers with `path` and `result`. On GTK SetPath() only moves the
// native chooser and GetPath() still returns the stored path, so the stored path is set.
template <>
class wxExpectModal<wxDirDialog> : public wxExpectModalBase<wxDirDialog> {
  public:
    explicit wxExpectModal(const wxString& path, int result = wxID_OK)
        : path_(path), result_(result) {}

    // The dialog as it was shown, for checks after the fact.
    struct Seen {
        int count = 0;
        wxString message;
        wxString presetPath;
        wxWindow* parent = nullptr;
    };
    wxExpectModal Record(Seen& seen) const {
        wxExpectModal copy(*this);
        copy.seen_ = &seen;
        return copy;
    }

  protected:
    int OnInvoked(wxDirDialog* dialog) const override {
        if (seen_) {
            ++seen_->count;
            seen_->message = dialog->GetMessage();
            seen_->presetPath = dialog->GetPath();
            seen_->parent = dialog->GetParent();
        }
        StoredPath::set(*dialog, path_);
        return result_;
    }

  private:
    struct StoredPath : wxDirDialog {
        static void set(wxDirDialog& dialog, const wxString& path) {
            dialog.*(&StoredPath::m_path) = path;
        }
    };

    wxString path_;
    int result_;
    Seen* seen_ = nullptr;
};
