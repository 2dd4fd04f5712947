// The wx application the GUI tests run in: GoogleTest runs inside its main loop.
#pragma once

#include <wx/app.h>

class GuiTestApp : public wxApp {
  public:
    bool OnInit() override { return true; }

    // A wx assertion fails the running test instead of showing a box.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    // wx asks to end the loop when the last top-level window has gone. While the tests run
    // that request is only recorded, so a test can see when the program would have ended.
    void ExitMainLoop() override;
    bool exitRequested() const { return exitRequested_; }
    void forgetExitRequest() { exitRequested_ = false; }

    // Runs every test inside the main loop and returns GoogleTest's result.
    int runTests();

  private:
    bool testsRunning_ = false;
    bool exitRequested_ = false;
};

GuiTestApp& testApp();
