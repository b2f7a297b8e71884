/*
 * Runs the simulator and the port for device-panel tests: StartBus moves into the temporary
 * folder, clears the bus and the scripted operator, starts tarvo-sim, reads the port path from its
 * first output line and opens the port. Tests then add panels and drive them with Pass or Until.
 * TearDown undoes this in reverse: panels first, then the port, the simulator, the bus and the
 * saved directory.
 */
#include "support/BusFixture.h"

#include <QDir>

#include "link/Bus.h"
#include "link/Comm.h"
#include "link/Port.h"
#include "support/PanelPasses.h"

namespace tarvo::test {

void BusFixture::StartBus(const std::vector<std::string>& controllers, const std::vector<std::string>& options,
                          const std::string& stderrPath)
{
    ASSERT_TRUE(dir_.isValid());
    // Only the first call saves the directory, so a second StartBus in one test still restores the
    // one the test began in.
    if (savedDir_.isEmpty())
        savedDir_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    Bus().Clear();
    Op().Clear();
    std::vector<std::string> args{"--stdin", "--baud", "57600"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), controllers.begin(), controllers.end());
    sim = std::make_unique<SimProcess>(args, stderrPath);
    const std::string path = sim->ReadLine();
    ASSERT_FALSE(path.empty()) << "tarvo-sim did not start";
    PortName = path;
    SpeedIndex = 7;
    ASSERT_EQ(OpenPort(), 0) << PortError();
}

void BusFixture::TearDown()
{
    // Panels go first, so the communication thread has stopped before the port is freed and the
    // simulator ends.
    RemovePanels();
    EXPECT_EQ(TheComm(), nullptr);  // the last panel stopped the communication thread
    PortHandle().Clear();
    sim.reset();
    Bus().Clear();
    if (!savedDir_.isEmpty())
        QDir::setCurrent(savedDir_);
}

void BusFixture::RemovePanels()
{
    for (auto& panel : panels_)
        panel.reset();
    panels_.clear();
}

std::vector<TLumoDevice*> BusFixture::Panels() const
{
    std::vector<TLumoDevice*> out;
    for (const auto& panel : panels_)
        out.push_back(panel.get());
    return out;
}

void BusFixture::Pass()
{
    for (const auto& panel : panels_)
        PanelPass(*panel);
}

bool BusFixture::Until(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The deadline is checked only between passes, so a slow pass can run past it; the final
    // done() gives one last look after the time is up.
    while (std::chrono::steady_clock::now() < deadline) {
        Pass();
        if (done())
            return true;
    }
    return done();
}

bool BusFixture::Online(const DeviceCore& panel)
{
    // Online needs both: the online state and a hidden label.
    return panel.State == DeviceCore::StateOnline && !panel.LabelVisible();
}

bool BusFixture::AllOnline() const
{
    for (const auto& panel : panels_)
        if (!Online(*panel))
            return false;
    return true;
}

std::string BusFixture::States() const
{
    std::string out;
    for (const auto& panel : panels_) {
        // A separator goes only between entries, giving "state N label T, state N label T".
        out += out.empty() ? "" : ", ";
        out += "state " + std::to_string(int(panel->State)) + " label " + panel->LabelText();
    }
    return out;
}

void BusFixture::Command(const std::string& line) { ASSERT_EQ(sim->Command(line), "ok") << line; }

std::string BusFixture::InDir(const std::string& name) const
{
    return dir_.filePath(QString::fromStdString(name)).toStdString();
}

}  // namespace tarvo::test
