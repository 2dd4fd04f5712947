/*
 * Runs the GoogleTest suite inside the main loop of a wx application, so tests meet real event
 * handling. main() starts the toolkit, and runTests() queues the whole suite as a deferred call
 * that the loop picks up once it runs. The result comes back through a local variable, and
 * requests to end the loop are only recorded until the suite is done.
 */
#include "GuiTestApp.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include "DialogHook.h"
#include "ToolkitWarnings.h"

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

GuiTestApp& testApp() {
    return wxGetApp();
}

void GuiTestApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                                 const wxChar* cond, const wxChar* msg) {
    ADD_FAILURE_AT(wxString(file).utf8_str(), line)
        << "wx assertion in " << wxString(func) << ": " << wxString(cond) << " " << wxString(msg);
}

void GuiTestApp::ExitMainLoop() {
    if (testsRunning_) {
        exitRequested_ = true;
    } else {
        wxApp::ExitMainLoop();
    }
}

int GuiTestApp::runTests() {
    int result = 1;
    // `result` is captured by reference, which holds because OnRun() returns only after this call
    // has ended the loop. testsRunning_ must be false before ExitMainLoop(), or the request would
    // merely be recorded and the loop would go on.
    CallAfter([this, &result] {
        // A dialog that no test expects is reported and cancelled instead of blocking the run.
        UnexpectedDialogHook unexpectedDialogs;
        testsRunning_ = true;
        result = RUN_ALL_TESTS();
        testsRunning_ = false;
        ExitMainLoop();
    });
    OnRun();
    return result;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    failTestsOnToolkitWarnings();
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "Cannot start wxWidgets: is there an X display?\n");
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int result = 1;
    if (wxTheApp->CallOnInit()) {
        result = testApp().runTests();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return result;
}
