// The settings page: its texts, its buttons and the update check.

#include "controller/controller_link.h"
#include "controller/controller_tasks.h"
#include "controller/web_pages.h"
#include "controller/wrenfold_controller.h"
#include "editor/summary_row_view.h"
#include "platform/open_url.h"
#include "update/update_endpoint.h"

#include "ui/tasks/tasks.h"
#include "ui/views/ctextbutton.h"
#include "ui/views/ctextlabel.h"

namespace Dravlin {

namespace {

constexpr const char* kCheckForUpdatesTitle = "CHECK FOR UPDATES";
constexpr const char* kDownloadUpdateTitle = "DOWNLOAD UPDATE";

}  // namespace

void UpdateCheckTask::operator()() const
{
    Ui::Tasks::schedule(Ui::Tasks::mainQueue(),
                        UpdateResultTask{link, checker->check(url, kCurrentVersionText)});
}

void UpdateResultTask::operator()() const
{
    link->withController([&](WrenfoldController& controller) {
        if (!controller.btnCheckForUpdates || !controller.lblNewVersion)
            return;
        switch (result.status)
        {
            case UpdateStatus::Failed:
                controller.btnCheckForUpdates->setTitle(kCheckForUpdatesTitle);
                controller.lblNewVersion->setText("Check failed");
                break;
            case UpdateStatus::UpToDate: controller.lblNewVersion->setText("No updates available"); break;
            case UpdateStatus::NewerAvailable:
                controller.btnCheckForUpdates->setTitle(kDownloadUpdateTitle);
                controller.lblNewVersion->setText(result.message + " Available");
                break;
        }
    });
}

std::string WrenfoldController::updateTextUrl() const
{
    return std::string("https://") + kUpdateHost + kUpdateTextPath;
}

void WrenfoldController::refreshSettingsPage()
{
    if (lblVersion)
        lblVersion->setText(kCurrentVersionText);
    if (settingsMainTitle)
        settingsMainTitle->setText("Thank you!");
    if (settingsSubParagraph)
        settingsSubParagraph->setText("We hope you enjoy Tonquil.");
    if (btnRight)
        btnRight->setTitle("HELP");
    if (btnBottomLeft)
        btnBottomLeft->setTitle("MORE PLUGINS");
    if (btnCheckForUpdates)
        btnCheckForUpdates->setTitle(kCheckForUpdatesTitle);
}

void WrenfoldController::valueChanged(Ui::CControl* control)
{
    if (auto* row = dynamic_cast<SummaryRowView*>(control))
    {
        selectSummary(row->summary);
        return;
    }
    if (!control || control->getValue() != 1.0f)
        return;
    if (control == btnCheckForUpdates)
    {
        if (btnCheckForUpdates->getTitle() == kCheckForUpdatesTitle)
            checkForUpdate();
        else
            Platform::openUrl(webPageAddress(kDownloadPagePath));
    }
    else if (control == btnBottomLeft)
    {
        Platform::openUrl(webPageAddress(kMorePluginsPagePath));
    }
    else if (control == btnRight)
    {
        Platform::openUrl(webPageAddress(kHelpPagePath));
    }
}

void WrenfoldController::checkForUpdate()
{
    if (lblNewVersion)
        lblNewVersion->setText("Checking for updates...");
    // The check takes its own copy of the checker: a controller that goes meanwhile takes
    // nothing from under it, and its result is then dropped.
    Ui::Tasks::schedule(
        Ui::Tasks::backgroundQueue(),
        UpdateCheckTask{link, std::make_shared<const UpdateChecker>(*updateChecker), updateTextUrl()});
}

}  // namespace Dravlin
