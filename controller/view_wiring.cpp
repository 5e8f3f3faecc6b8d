// The views of the UI description wired into the controller while the editor builds them,
// and forgotten when they go.

#include "controller/key_overlay_name.h"
#include "controller/wrenfold_controller.h"
#include "editor/single_event_table_delegate.h"

#include "ui/uidesc/iuidescription.h"
#include "ui/uidesc/uiattributes.h"
#include "ui/views/cdatabrowser.h"
#include "ui/views/cscrollbar.h"
#include "ui/views/ctextbutton.h"
#include "ui/views/ctextlabel.h"
#include "ui/views/cviewcontainer.h"

#include <algorithm>
#include <cstring>

namespace Dravlin {

namespace {

constexpr const char* kHighlightColourNames[] = {"blue", "green", "yellow", "red"};

template <typename Member>
void loadBitmap(Member& member, const Ui::IUIDescription* description, const char* name)
{
    if (!member)
        member = description->getBitmap(name);
}

template <typename Member>
void loadFont(Member& member, const Ui::IUIDescription* description, const char* name)
{
    if (!member)
        member = description->getFont(name);
}

}  // namespace

Ui::CView* WrenfoldController::createCustomView(const char* name, const Ui::UIAttributes&,
                                                const Ui::IUIDescription* description, Ui::VST3Editor*)
{
    if (!name || std::strcmp(name, "EventTableView") != 0)
        return nullptr;
    // Delegates of tables that are gone are not needed any more; the newest stays, since the
    // take on display is handed to it even while no editor is open.
    tableDelegates.erase(std::remove_if(tableDelegates.begin(), tableDelegates.end(),
                                        [](const std::unique_ptr<SingleEventTableDelegate>& each) {
                                            return each->getBrowser() == nullptr;
                                        }),
                         tableDelegates.end());
    tableDelegates.push_back(std::make_unique<SingleEventTableDelegate>(Take(displayedTake)));
    tableDelegate = tableDelegates.back().get();
    tableDelegate->setHeaderFont(description ? description->getFont("Table-Header") : nullptr);
    tableDelegate->setBodyFont(description ? description->getFont("Table-Body") : nullptr);

    auto* browser = new Ui::CDataBrowser(Ui::CRect(0, 0, 420, 300), tableDelegate, 0, 16, nullptr);
    browser->setBackgroundColor(Ui::CColor(20, 20, 20, 255));
    browser->setStyle(Ui::CDataBrowser::kDrawHeader | Ui::CScrollView::kOverlayScrollbars
                      | Ui::CScrollView::kDontDrawFrame | Ui::CScrollView::kVerticalScrollbar);
    browser->setScrollbarWidth(12);
    if (Ui::CScrollbar* scrollbar = browser->getVerticalScrollbar())
    {
        scrollbar->setBackgroundColor(Ui::CColor(200, 200, 200, 20));
        scrollbar->setFrameColor(Ui::CColor(200, 200, 200, 20));
        scrollbar->setScrollerColor(Ui::CColor(200, 200, 200, 200));
    }
    return browser;
}

Ui::CView* WrenfoldController::verifyView(Ui::CView* view, const Ui::UIAttributes& attributes,
                                          const Ui::IUIDescription* description, Ui::VST3Editor*)
{
    if (description)
    {
        loadBitmap(iconSelected, description, "midi-icon-blue");
        loadBitmap(iconUnselected, description, "midi-icon-grey");
        loadFont(chordHeaderFont, description, "Chord-Header");
        loadFont(tableSummaryFont, description, "Table-Summary");
        loadFont(chordNameFont, description, "Chord-Name");
        loadFont(chordDetailsFont, description, "Chord-Details");
        if (!keyboardBitmaps.octave)
        {
            keyboardBitmaps.octave = description->getBitmap("keyboard-octave");
            for (int32_t colour = 0; colour < 4; ++colour)
            {
                const std::string name = kHighlightColourNames[colour];
                keyboardBitmaps.cf[colour] = description->getBitmap(("keyboard-" + name + "-cf").c_str());
                keyboardBitmaps.dga[colour] = description->getBitmap(("keyboard-" + name + "-dga").c_str());
                keyboardBitmaps.eb[colour] = description->getBitmap(("keyboard-" + name + "-eb").c_str());
                keyboardBitmaps.blackkeys[colour] =
                    description->getBitmap(("keyboard-" + name + "-blackkeys").c_str());
            }
        }
    }

    const std::string* name = attributes.getAttributeValue("custom-view-name");
    if (view && name)
    {
        // A view of the right name but another class is not wired at all.
        const auto container = [&] { return dynamic_cast<Ui::CViewContainer*>(view); };
        const auto label = [&] { return dynamic_cast<Ui::CTextLabel*>(view); };
        const auto button = [&] { return dynamic_cast<Ui::CTextButton*>(view); };
        const auto wire = [&](auto*& member, auto* typed) {
            if (!typed)
                return false;
            member = typed;
            view->registerViewListener(this);
            return true;
        };
        const auto wireButton = [&](Ui::CTextButton*& member) {
            if (wire(member, button()))
                member->registerControlListener(this);
        };

        if (*name == "viewSummaryContainer")
        {
            if (wire(summaryContainer, container()))
                rebuildSummaryRows();
        }
        else if (*name == "lblPressPlay")
        {
            if (wire(lblPressPlay, label()))
                rebuildSummaryRows();
        }
        else if (*name == "lblMidiEventsInfo")
        {
            if (wire(lblMidiEventsInfo, label()))
                rebuildSummaryRows();
        }
        else if (*name == "viewChordsScalesContainer")
        {
            if (wire(chordsScalesContainer, container()))
                refreshNotesPage(NoteFlags{});
        }
        else if (*name == "keyboardBgView")
            wire(keyboardBgView, view);
        else if (*name == "settingsMainTitle")
            wire(settingsMainTitle, label());
        else if (*name == "settingsSubParagraph")
            wire(settingsSubParagraph, label());
        else if (*name == "lblVersion")
            wire(lblVersion, label());
        else if (*name == "lblNewVersion")
        {
            if (wire(lblNewVersion, label()))
                lblNewVersion->setText("");
        }
        else if (*name == "btnCheckForUpdates")
            wireButton(btnCheckForUpdates);
        else if (*name == "btnRight")
            wireButton(btnRight);
        else if (*name == "btnBottomLeft")
            wireButton(btnBottomLeft);
        else
        {
            const KeyOverlayName overlay = parseKeyOverlayName(*name);
            if (overlay.kind != KeyOverlay::None)
            {
                view->registerViewListener(this);
                view->setVisible(false);
                if (overlay.kind == KeyOverlay::White)
                    whiteKeyViews[static_cast<size_t>(overlay.index)] = view;
                else
                    blackKeyViews[static_cast<size_t>(overlay.index)] = view;
            }
        }
    }
    refreshSettingsPage();
    return view;
}

void WrenfoldController::viewRemoved(Ui::CView* view)
{
    const auto forget = [&](auto*& member) {
        if (!view || static_cast<Ui::CView*>(member) != view)
            return false;
        view->unregisterViewListener(this);
        member = nullptr;
        return true;
    };
    const auto forgetButton = [&](Ui::CTextButton*& member) {
        if (!view || static_cast<Ui::CView*>(member) != view)
            return false;
        member->unregisterControlListener(this);
        return forget(member);
    };

    if (forget(summaryContainer))
    {
        iconSelected = nullptr;
        iconUnselected = nullptr;
        tableSummaryFont = nullptr;
        return;
    }
    if (forget(chordsScalesContainer))
    {
        keyboardBitmaps = KeyboardBitmaps();
        chordHeaderFont = nullptr;
        chordNameFont = nullptr;
        chordDetailsFont = nullptr;
        return;
    }
    if (forget(keyboardBgView))
        return;
    if (forgetButton(btnRight) || forgetButton(btnCheckForUpdates) || forgetButton(btnBottomLeft))
        return;
    if (forget(settingsMainTitle) || forget(settingsSubParagraph) || forget(lblVersion)
        || forget(lblPressPlay) || forget(lblMidiEventsInfo) || forget(lblNewVersion))
        return;
    for (auto& key : whiteKeyViews)
    {
        if (forget(key))
            return;
    }
    for (auto& key : blackKeyViews)
    {
        if (forget(key))
            return;
    }
}

}  // namespace Dravlin
