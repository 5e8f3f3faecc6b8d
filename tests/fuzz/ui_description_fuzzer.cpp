// Arbitrary UI descriptions: reading one, building its views, showing every page and drawing
// it must never crash, whatever the text holds.

#include "ui/offscreen/offscreenplatformframe.h"
#include "ui/uidesc/icontroller.h"
#include "ui/uidesc/uiattributes.h"
#include "ui/uidesc/uidescription.h"
#include "ui/views/cframe.h"
#include "ui/views/cviewswitchcontainer.h"
#include "ui/views/iviewlistener.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Takes every view as it is and keeps the page switches that still live, as an editor would.
struct Controller : Ui::IController, Ui::ViewListenerAdapter
{
    Ui::CView* createView(const Ui::UIAttributes&, const Ui::IUIDescription*) override { return nullptr; }
    Ui::CView* verifyView(Ui::CView* view, const Ui::UIAttributes&, const Ui::IUIDescription*) override
    {
        if (auto* pages = dynamic_cast<Ui::CViewSwitchContainer*>(view))
        {
            switches.push_back(pages);
            view->registerViewListener(this);
        }
        return view;
    }
    Ui::IControlListener* getControlListener(const char*) override { return nullptr; }
    void viewWillDelete(Ui::CView* view) override
    {
        switches.erase(std::remove(switches.begin(), switches.end(), view), switches.end());
    }
    std::vector<Ui::CViewSwitchContainer*> switches;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto description = Ui::UIDescription::parse(text, "/nonexistent");
    if (!description)
        return 0;
    Controller controller;
    Ui::CView* root = description->createView("view", &controller);
    if (!root)
        return 0;
    // Pictures of an unbounded size are the host's to refuse; draw only sensible ones.
    const Ui::CRect rootSize = root->getViewSize();
    auto* frame = new Ui::CFrame(
        Ui::CRect(0, 0, std::min(rootSize.getWidth(), 800.0), std::min(rootSize.getHeight(), 800.0)));
    frame->setFontSystem(description->getFontSystem());
    frame->addView(root);
    if (frame->open(nullptr, Ui::PlatformType::Offscreen))
    {
        auto* window = static_cast<Ui::OffscreenPlatformFrame*>(frame->getPlatformFrame());
        window->render();
        // Pages are built when shown; showing one may delete switches of the page before.
        for (size_t i = 0; i < 16; ++i)
        {
            for (int32_t page = 0; page < 8 && i < controller.switches.size(); ++page)
            {
                controller.switches[i]->setCurrentViewIndex(page);
                window->render();
            }
        }
    }
    frame->close();
    return 0;
}
