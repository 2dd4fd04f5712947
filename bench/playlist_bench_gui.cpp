// playlist_bench_gui: the --gui half of playlist_bench (which starts this program). It opens the
// real main window, sets its directories text, output file and tag tests as a user would leave
// them, and presses "OK" by sending the button's event from inside the event loop, so the run
// pays for its gauge and status line as it does in the program. Needs an X display.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filepicker.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <variant>

#include "BenchOptions.h"
#include "BenchReport.h"
#include "MyMiniFrame.h"
#include "SearchValues.h"
#include "TreeCount.h"
#include "WxUtf8.h"

// The application object: the benchmark builds its window itself, inside the event loop.
class BenchApp : public wxApp {
  public:
    bool OnInit() override { return true; }
};

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

namespace {

template <typename Control>
Control& controlNamed(MyMiniFrame& frame, const char* name) {
    auto* control = dynamic_cast<Control*>(frame.FindWindowByName(name));
    if (!control) throw std::logic_error(std::string("the main window has no control ") + name);
    return *control;
}

// Puts the request into the window: the directories text as if typed, the output path as if
// chosen in the file entry (which reports the change to the window), the ten search strings as
// the options window hands them back.
void enterRequest(MyMiniFrame& frame, const bench::BenchOptions& options) {
    const tunewright::PlaylistRequest& request = options.request;
    controlNamed<wxTextCtrl>(frame, "txtDirs").ChangeValue(fromUtf8(options.directoriesText));

    auto& picker = controlNamed<wxFilePickerCtrl>(frame, "fbb");
    const wxString output = fromUtf8(request.output.path());
    picker.SetPath(output);
    wxFileDirPickerEvent changed(wxEVT_FILEPICKER_CHANGED, &picker, picker.GetId(), output);
    picker.GetEventHandler()->ProcessEvent(changed);
    if (frame.GetFilename() != output)
        throw std::logic_error("the main window did not take the output path");

    storeSearchValues(frame, toSearchValues(request.search));
}

std::uint64_t countLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
}

bench::BenchResult runInWindow(const bench::BenchOptions& options) {
    auto* frame = new MyMiniFrame(nullptr, wxID_ANY, "Tunewright");
    enterRequest(*frame, options);
    wxTheApp->Yield(true);  // let the window map and paint before the run starts

    wxCommandEvent ok(wxEVT_BUTTON, ID_MAKE_M3U);
    ok.SetEventObject(frame->FindWindow(ID_MAKE_M3U));
    const auto start = std::chrono::steady_clock::now();
    frame->ProcessWindowEvent(ok);
    // The run goes on its own thread; its end comes through the event queue.
    while (frame->IsRunning()) wxEventLoopBase::GetActive()->Dispatch();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;

    bench::BenchResult result;
    result.mode = "gui";
    result.wallSeconds = wall.count();
    result.counter = frame->GetCount();
    result.status = std::string(frame->GetStatusBar()->GetStatusText().utf8_str());
    frame->Destroy();
    return result;
}

// Runs the request inside the event loop, as a click would, and fills in the counts the window
// does not show.
int runBenchmark(const bench::BenchOptions& options) {
    int exitCode = 1;
    wxTheApp->CallAfter([&] {
        try {
            bench::BenchResult result = runInWindow(options);
            // The status line says whether the run completed; an error message replaces it.
            if (!result.status.starts_with("Wrote ")) {
                std::cerr << "playlist_bench: " << result.status << "\n";
            } else {
                const bench::TreeCount count = bench::countTree(options.request.roots);
                result.filesVisited = count.filesVisited;
                result.filesSelected = count.filesSelected;
                result.linesWritten = countLines(options.request.output.path());
                std::cout << bench::reportLine(result) << std::endl;
                exitCode = 0;
            }
        } catch (const std::exception& e) {
            std::cerr << "playlist_bench: " << e.what() << "\n";
        }
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->OnRun();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    const auto read = bench::readBenchOptions(argc, argv);
    if (const auto* answered = std::get_if<tunewright::cli::ExitStatus>(&read))
        return answered->code;
    const bench::BenchOptions& options = std::get<bench::BenchOptions>(read);
    int wxArgc = 1;  // the toolkit sees none of the benchmark's options
    if (!wxEntryStart(wxArgc, argv)) {
        std::cerr << "playlist_bench: cannot start wxWidgets: is there an X display? "
                     "(try xvfb-run)\n";
        return 1;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int exitCode = 1;
    if (wxTheApp->CallOnInit()) {
        exitCode = runBenchmark(options);
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return exitCode;
}
