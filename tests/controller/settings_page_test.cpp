// The settings page with the editor open: its texts, its buttons and update checks against
// servers on this machine.

#include "tests/controller/editor_controller_fixture.h"
#include "tests/support/http/http_test_server.h"
#include "tests/support/stand_in_opener.h"
#include "tests/support/wait_until.h"
#include "tonquil_version.h"
#include "update/server_hosts.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace Steinberg;

namespace Dravlin::Testing {
namespace {

// A version newer than the product's own, whatever that is.
const std::string kNewerVersion = std::to_string(kVersionMajor + 1) + ".0.0.0";

class SettingsPage : public EditorControllerTest
{
protected:
    void SetUp() override
    {
        EditorControllerTest::SetUp();
        openEditor();
        showPage(1.0);
        ASSERT_NE(controller->btnCheckForUpdates, nullptr);
        ASSERT_NE(controller->lblNewVersion, nullptr);
    }

    std::string title() const { return controller->btnCheckForUpdates->getTitle(); }
    std::string label() const { return controller->lblNewVersion->getText(); }

    // A press of a button as the user makes it: 1.0, then 0.0.
    void press(Ui::CTextButton* button)
    {
        button->setValue(1.0f);
        button->valueChanged();
        button->setValue(0.0f);
        button->valueChanged();
    }

    // Runs the UI thread until the update checks are over and their results shown.
    void finishChecks()
    {
        Ui::Tasks::waitForBackgroundTasks();
        pump();
    }

    HttpTestServer server;
};

TEST_F(SettingsPage, SetUpWithItsTexts)
{
    EXPECT_EQ(controller->lblVersion->getText(), kVersionText);
    EXPECT_EQ(controller->settingsMainTitle->getText(), "Thank you!");
    EXPECT_EQ(controller->settingsSubParagraph->getText(), "We hope you enjoy Tonquil.");
    EXPECT_EQ(controller->btnRight->getTitle(), "HELP");
    EXPECT_EQ(controller->btnBottomLeft->getTitle(), "MORE PLUGINS");
    EXPECT_EQ(title(), "CHECK FOR UPDATES");
    EXPECT_EQ(label(), "");
}

TEST_F(SettingsPage, EachOutcomeOfACheck)
{
    struct Case
    {
        const char* what;
        std::function<std::string()> url;
        std::string title, label;
    } cases[] = {
        {"newer", [&] { return server.url("/newer"); }, "DOWNLOAD UPDATE", kNewerVersion + " Available"},
        {"same", [&] { return server.url("/same"); }, "CHECK FOR UPDATES", "No updates available"},
        {"404", [&] { return server.url("/missing"); }, "CHECK FOR UPDATES", "Check failed"},
        {"no server", [&] { return RefusingPort().url("/x"); }, "CHECK FOR UPDATES", "Check failed"},
    };
    server.setReply("/newer", textReply(200, kNewerVersion + "\r\n"));
    server.setReply("/same", textReply(200, kVersionText));
    for (const Case& c : cases)
    {
        controller->btnCheckForUpdates->setTitle("CHECK FOR UPDATES");
        controller->updateUrl = c.url();
        press(controller->btnCheckForUpdates);
        EXPECT_EQ(label(), "Checking for updates...") << c.what;
        EXPECT_EQ(title(), "CHECK FOR UPDATES") << "unchanged while the check runs: " << c.what;
        finishChecks();
        EXPECT_EQ(title(), c.title) << c.what;
        EXPECT_EQ(label(), c.label) << c.what;
    }
}

TEST_F(SettingsPage, OnlyAValueOfOneActs)
{
    server.setReply("/same", textReply(200, kVersionText));
    controller->updateUrl = server.url("/same");
    for (float value : {0.0f, 0.5f, 0.99f, 2.0f})
    {
        controller->btnCheckForUpdates->setValue(value);
        controller->valueChanged(controller->btnCheckForUpdates);
    }
    finishChecks();
    EXPECT_EQ(label(), "");
    EXPECT_TRUE(server.requestHeads().empty());
}

TEST_F(SettingsPage, TwoPressesTwoChecks)
{
    server.setReply("/same", textReply(200, kVersionText));
    controller->updateUrl = server.url("/same");
    press(controller->btnCheckForUpdates);
    press(controller->btnCheckForUpdates);
    finishChecks();
    EXPECT_EQ(server.requestHeads().size(), 2u);
    EXPECT_EQ(label(), "No updates available");
}

TEST_F(SettingsPage, ClosingTheEditorWhileACheckRunsDropsItsResult)
{
    server.setReply("/newer", textReply(200, kNewerVersion));
    controller->updateUrl = server.url("/newer");
    press(controller->btnCheckForUpdates);
    closeEditor();
    EXPECT_EQ(controller->btnCheckForUpdates, nullptr);
    finishChecks();

    openEditor();
    showPage(1.0);
    EXPECT_EQ(title(), "CHECK FOR UPDATES") << "a rebuilt page starts as set up";
    EXPECT_EQ(label(), "");
}

TEST_F(SettingsPage, AReleasedControllerDoesNotWaitForAStalledCheck)
{
    auto stalling = std::make_unique<HttpTestServer>();
    stalling->setReply("/stall", stallingReply("1.0.2.0", 3));
    controller->updateUrl = stalling->url("/stall");
    press(controller->btnCheckForUpdates);
    ASSERT_TRUE(waitUntil([&] { return stalling->stalledBytesSent() > 0; }))
        << "the check never reached the server";

    // The host closes the editor and lets go of the controller while the check waits.
    closeEditor();
    view->release();
    view = nullptr;
    controller->disconnect(&processor);
    controller->terminate();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(controller->release(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    controller = new InspectableController();
    controller->initialize(&host);

    stalling.reset();  // the transfer ends; its result finds nobody
    finishChecks();
}

TEST_F(SettingsPage, ButtonsOpenTheMakersPages)
{
    StandInOpener opener;
    press(controller->btnRight);
    press(controller->btnBottomLeft);
    server.setReply("/newer", textReply(200, kNewerVersion));
    controller->updateUrl = server.url("/newer");
    press(controller->btnCheckForUpdates);
    finishChecks();
    ASSERT_EQ(title(), "DOWNLOAD UPDATE");
    press(controller->btnCheckForUpdates);
    press(controller->btnCheckForUpdates);
    finishChecks();
    EXPECT_EQ(server.requestHeads().size(), 1u) << "a press on DOWNLOAD UPDATE starts no check";
    const std::string site = std::string("https://") + kWebSiteHost;
    // Each address is opened by a program of its own; they may note it in any order.
    std::vector<std::string> opened = opener.opened(4);
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{
                          site + "/help/tonquil/welcome/", site + "/plugin/tonquil/#downloadoverlay",
                          site + "/plugin/tonquil/#downloadoverlay", site + "/plugins/"}));
    EXPECT_EQ(label(), kNewerVersion + " Available") << "opening a page changes nothing on it";
}

}  // namespace
}  // namespace Dravlin::Testing
