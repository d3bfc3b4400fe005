/*
 * Describes the application's screens and its station cell to the runtime class registry, so that
 * connections and actions given as text can reach C++ fields and methods. The public function at
 * the end is the entry point: under a once-flag it registers the classes of the platform and the
 * supporting modules, then calls one function here per screen or cell. Those functions are alike:
 * a ClassBuilder gets the class and superclass names, then a chain of fields with setters, methods
 * with small adapter lambdas, and bare selector names. The two outlet helpers decide whether a
 * connected object is merely observed or kept alive.
 */
#include "radio/screens/RadioScreensClasses.h"

#include "animation/AnimationClasses.h"
#include "imageloading/ImageLoadingClasses.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/RuntimeObjectValue.h"
#include "platform/ui/storyboard/UIKitControllerClasses.h"
#include "platform/ui/storyboard/UIKitTableClasses.h"
#include "platform/ui/storyboard/UIValueConversions.h"
#include "radio/model/RadioModelClasses.h"
#include "radio/screens/AboutViewController.h"
#include "radio/screens/InfoDetailViewController.h"
#include "radio/screens/NowPlayingViewController.h"
#include "radio/screens/PopUpMenuViewController.h"
#include "radio/screens/SettingsViewController.h"
#include "radio/screens/StationTableViewCell.h"
#include "radio/screens/StationsViewController.h"
#include "styled/StyledTransitionClasses.h"

#include <mutex>

namespace {

using foundation::ClassBuilder;
using foundation::RuntimeObjectPtr;

/// A weak outlet `member` of class C holding a T.
template <typename T, typename C> auto weakOutlet(std::weak_ptr<T> C::*member) {
    // The lambda captures the member pointer by value, so it stays valid after weakOutlet returns.
    // Storing into a weak_ptr adds no owner: the connected object must be held elsewhere, as a
    // view is by its superview, and readers have to lock() the field and test the result. A null
    // value empties the outlet.
    return [member](C& object, const std::shared_ptr<T>& value) { object.*member = value; };
}

/// A strong reference `member` of class C holding a T.
template <typename T, typename C> auto strongOutlet(std::shared_ptr<T> C::*member) {
    // Here the field becomes one of the object's owners, which matters for things that no view
    // hierarchy holds, such as the current station. Assigning drops the reference to the previous
    // object, and a null value clears the field.
    return [member](C& object, const std::shared_ptr<T>& value) { object.*member = value; };
}

// Names connect by text alone: the compiler checks the member in each pair but not the string
// beside it, so rename both together.
void registerStationTableViewCell() {
    using Cell = StationTableViewCell;
    // The three outlets are weak, so the cell does not itself keep its labels or image view alive.
    // The two adapters drop the sender, as their methods take no argument. configureStationCell:
    // is listed by name without a callable; the station list calls that method directly in C++.
    ClassBuilder<Cell>("StationTableViewCell", "UITableViewCell")
        .outlet<ui::Label>("stationNameLabel", weakOutlet(&Cell::stationNameLabel))
        .outlet<ui::Label>("stationDescLabel", weakOutlet(&Cell::stationDescLabel))
        .outlet<ui::ImageView>("stationImageView", weakOutlet(&Cell::stationImageView))
        .selector("downloadTask")
        .selector("setDownloadTask:")
        .method("awakeFromNib", [](Cell& cell, const RuntimeObjectPtr&) { cell.awakeFromNib(); })
        .selector("configureStationCell:")
        .method("prepareForReuse", [](Cell& cell, const RuntimeObjectPtr&) { cell.prepareForReuse(); })
        .selector("initWithStyle:reuseIdentifier:")
        .selector("initWithCoder:");
}

// Two names here are also action strings in StationsViewController: "refresh:" for the
// pull-to-refresh control and "nowPlayingBarButtonPressed" for the navigation bar item. If a
// string changes there, the one here must follow.
void registerStationsViewController() {
    using Screen = StationsViewController;
    // stations is a vector rather than a single object, so it goes through property with its own
    // setter and getter. Both copy the vector: editing the returned list leaves the screen's list
    // alone, and setting it does not reload the table. currentStation and refreshControl are
    // strong, while the other outlets are weak.
    ClassBuilder<Screen>("StationsViewController", "UIViewController")
        .outlet<ui::TableView>("tableView", weakOutlet(&Screen::tableView))
        .outlet<ui::Button>("stationNowPlayingButton", weakOutlet(&Screen::stationNowPlayingButton))
        .outlet<ui::ImageView>("nowPlayingAnimationImageView",
                               weakOutlet(&Screen::nowPlayingAnimationImageView))
        .property<std::vector<RadioStationPtr>>(
            "stations",
            [](Screen& s, const std::vector<RadioStationPtr>& stations) { s.stations = stations; },
            [](const Screen& s) { return s.stations; })
        .outlet<RadioStation>("currentStation", strongOutlet(&Screen::currentStation))
        .outlet<ui::RefreshControl>("refreshControl", strongOutlet(&Screen::refreshControl))
        .property<bool>(
            "firstTime", [](Screen& s, bool first) { s.firstTime = first; },
            [](const Screen& s) { return s.firstTime; })
        .outlet<ui::BarButtonItem>("openMenuBtn", weakOutlet(&Screen::openMenuBtn))
        .method("viewDidLoad", [](Screen& s, const RuntimeObjectPtr&) { s.viewDidLoad(); })
        .selector("viewControllerForPresentingModalView")
        .selector("viewWillAppear:")
        .method("setupPullToRefresh", [](Screen& s, const RuntimeObjectPtr&) { s.setupPullToRefresh(); })
        .method("createNowPlayingAnimation",
                [](Screen& s, const RuntimeObjectPtr&) { s.createNowPlayingAnimation(); })
        .method("createNowPlayingBarButton",
                [](Screen& s, const RuntimeObjectPtr&) { s.createNowPlayingBarButton(); })
        .method("nowPlayingBarButtonPressed",
                [](Screen& s, const RuntimeObjectPtr&) { s.nowPlayingBarButtonPressed(); })
        .method("nowPlayingPressed:",
                [](Screen& s, const RuntimeObjectPtr& sender) { s.nowPlayingPressed(sender); })
        .method("refresh:", [](Screen& s, const RuntimeObjectPtr& sender) { s.refresh(sender); })
        .method("loadStationsFromJSON", [](Screen& s, const RuntimeObjectPtr&) { s.loadStationsFromJSON(); })
        .selector("prepareForSegue:sender:")
        .selector("initWithNibName:bundle:")
        .selector("initWithCoder:")
        .selector("numberOfSectionsInTableView:")
        .selector("tableView:numberOfRowsInSection:")
        .selector("tableView:cellForRowAtIndexPath:")
        .selector("tableView:heightForRowAtIndexPath:")
        .selector("tableView:didSelectRowAtIndexPath:");
}

// By Objective-C convention a trailing colon in a selector name marks an argument. Adapters for
// names without one discard the object they receive, and so does the one for metadataUpdated:,
// since metadataUpdated() takes nothing.
void registerNowPlayingViewController() {
    using Screen = NowPlayingViewController;
    // The album image and the song label use the animation kit's types and the height constraint a
    // styled one, which is why those modules are registered as well as the platform's.
    // nowPlayingImageView and mpVolumeSlider are strong; slider, the other ui::Slider, is weak.
    // infoButtonPressed: wraps its object in a ui::Sender, the type-erased form that segues carry.
    ClassBuilder<Screen>("NowPlayingViewController", "UIViewController")
        .outlet<styled::LayoutConstraint>("albumHeightConstraint", weakOutlet(&Screen::albumHeightConstraint))
        .outlet<animation::MotionImageView>("albumImageView", weakOutlet(&Screen::albumImageView))
        .outlet<ui::Label>("artistLabel", weakOutlet(&Screen::artistLabel))
        .outlet<ui::Button>("pauseButton", weakOutlet(&Screen::pauseButton))
        .outlet<ui::Button>("playButton", weakOutlet(&Screen::playButton))
        .outlet<animation::MotionLabel>("songLabel", weakOutlet(&Screen::songLabel))
        .outlet<ui::Label>("stationDescLabel", weakOutlet(&Screen::stationDescLabel))
        .outlet<ui::View>("volumeParentView", weakOutlet(&Screen::volumeParentView))
        .outlet<ui::Slider>("slider", weakOutlet(&Screen::slider))
        .outlet<RadioStation>("currentStation", strongOutlet(&Screen::currentStation))
        .selector("downloadTask")
        .selector("setDownloadTask:")
        .property<bool>(
            "iPhone4", [](Screen& s, bool small) { s.iPhone4 = small; },
            [](const Screen& s) { return s.iPhone4; })
        .property<bool>(
            "newStation", [](Screen& s, bool fresh) { s.newStation = fresh; },
            [](const Screen& s) { return s.newStation; })
        .outlet<ui::ImageView>("nowPlayingImageView", strongOutlet(&Screen::nowPlayingImageView))
        .selector("radioPlayer")
        .outlet<ui::Slider>("mpVolumeSlider", strongOutlet(&Screen::mpVolumeSlider))
        .selector("defaults")
        .selector("setDefaults:")
        .method("viewDidLoad", [](Screen& s, const RuntimeObjectPtr&) { s.viewDidLoad(); })
        .selector("viewControllerForPresentingModalView")
        .method("didBecomeActiveNotificationReceived",
                [](Screen& s, const RuntimeObjectPtr&) { s.didBecomeActiveNotificationReceived(); })
        .method("setupPlayer", [](Screen& s, const RuntimeObjectPtr&) { s.setupPlayer(); })
        .method("setupVolumeSlider", [](Screen& s, const RuntimeObjectPtr&) { s.setupVolumeSlider(); })
        .method("stationDidChange", [](Screen& s, const RuntimeObjectPtr&) { s.stationDidChange(); })
        .method("playPressed", [](Screen& s, const RuntimeObjectPtr&) { s.playPressed(); })
        .method("pausePressed", [](Screen& s, const RuntimeObjectPtr&) { s.pausePressed(); })
        .method("volumeChanged:",
                [](Screen& s, const RuntimeObjectPtr& sender) {
                    // The sender comes as a general object pointer, while volumeChanged takes a
                    // slider. The dynamic cast shares ownership with the sender when it succeeds
                    // and gives null for a null sender or an object of another type, so
                    // volumeChanged can be called with a null slider.
                    s.volumeChanged(std::dynamic_pointer_cast<ui::Slider>(sender));
                })
        .method("optimizeForDeviceSize",
                [](Screen& s, const RuntimeObjectPtr&) { s.optimizeForDeviceSize(); })
        .selector("updateLabels:")
        .selector("playButtonEnable:")
        .method("createNowPlayingAnimation",
                [](Screen& s, const RuntimeObjectPtr&) { s.createNowPlayingAnimation(); })
        .method("startNowPlayingAnimation",
                [](Screen& s, const RuntimeObjectPtr&) { s.startNowPlayingAnimation(); })
        .method("resetAlbumArtwork", [](Screen& s, const RuntimeObjectPtr&) { s.resetAlbumArtwork(); })
        .method("updateAlbumArtwork", [](Screen& s, const RuntimeObjectPtr&) { s.updateAlbumArtwork(); })
        .method("queryAlbumArt", [](Screen& s, const RuntimeObjectPtr&) { s.queryAlbumArt(); })
        .selector("prepareForSegue:sender:")
        .method("infoButtonPressed:",
                [](Screen& s, const RuntimeObjectPtr& sender) { s.infoButtonPressed(ui::Sender(sender)); })
        .method("updateLockScreen", [](Screen& s, const RuntimeObjectPtr&) { s.updateLockScreen(); })
        .selector("remoteControlReceivedWithEvent:")
        .method("metadataUpdated:", [](Screen& s, const RuntimeObjectPtr&) { s.metadataUpdated(); })
        .selector("initWithNibName:bundle:")
        .selector("initWithCoder:");
}

// Despite its name, urlLabel is a ui::Button, so it must be connected to a button and not to a
// ui::Label.
void registerInfoDetailViewController() {
    using Screen = InfoDetailViewController;
    // The view outlets are weak and only currentStation is strong, so the station stays alive for
    // this screen even if the list replaces its catalogue meanwhile.
    ClassBuilder<Screen>("InfoDetailViewController", "UIViewController")
        .outlet<ui::ImageView>("stationImageView", weakOutlet(&Screen::stationImageView))
        .outlet<ui::Label>("stationNameLabel", weakOutlet(&Screen::stationNameLabel))
        .outlet<ui::Label>("stationDescLabel", weakOutlet(&Screen::stationDescLabel))
        .outlet<ui::TextView>("stationLongDescTextView", weakOutlet(&Screen::stationLongDescTextView))
        .outlet<ui::Button>("okayButton", weakOutlet(&Screen::okayButton))
        .outlet<ui::Button>("urlLabel", weakOutlet(&Screen::urlLabel))
        .outlet<RadioStation>("currentStation", strongOutlet(&Screen::currentStation))
        .selector("downloadTask")
        .selector("setDownloadTask:")
        .method("viewDidLoad", [](Screen& s, const RuntimeObjectPtr&) { s.viewDidLoad(); })
        .method("urlLabelClick:", [](Screen& s, const RuntimeObjectPtr& sender) { s.urlLabelClick(sender); })
        .method("setupStationText", [](Screen& s, const RuntimeObjectPtr&) { s.setupStationText(); })
        .method("loadDefaultText", [](Screen& s, const RuntimeObjectPtr&) { s.loadDefaultText(); })
        .method("setupStationLogo", [](Screen& s, const RuntimeObjectPtr&) { s.setupStationLogo(); })
        .method("okayButtonPressed:",
                [](Screen& s, const RuntimeObjectPtr& sender) { s.okayButtonPressed(sender); })
        .selector("initWithNibName:bundle:")
        .selector("initWithCoder:")
        .selector("dealloc");
}

// The switch is the one field given a setter here; defaults is listed by its accessor names alone,
// and the class sets that pointer itself when it is made.
void registerSettingsViewController() {
    using Screen = SettingsViewController;
    // Both actions pass the sender on unchanged as a general object pointer, so any narrowing to a
    // switch is left to the screen's own method.
    ClassBuilder<Screen>("SettingsViewController", "UIViewController")
        .selector("defaults")
        .selector("setDefaults:")
        .outlet<ui::Switch>("autoPlaySwitch", weakOutlet(&Screen::autoPlaySwitch))
        .method("viewDidLoad", [](Screen& s, const RuntimeObjectPtr&) { s.viewDidLoad(); })
        .method("autoPlayChange:",
                [](Screen& s, const RuntimeObjectPtr& sender) { s.autoPlayChange(sender); })
        .method("goBack:", [](Screen& s, const RuntimeObjectPtr& sender) { s.goBack(sender); })
        .selector("initWithNibName:bundle:")
        .selector("initWithCoder:");
}

// No outlet or property is listed, so this registration offers actions on the screen but no way to
// set a field by name.
void registerAboutViewController() {
    using Screen = AboutViewController;
    // Three colons, as in the mail composer's selectors, mean three arguments. The adapters used
    // here have room for a single sender, so such methods appear by name only.
    ClassBuilder<Screen>("AboutViewController", "UIViewController")
        .method("viewDidLoad", [](Screen& s, const RuntimeObjectPtr&) { s.viewDidLoad(); })
        .method("emailButtonDidTouch:",
                [](Screen& s, const RuntimeObjectPtr& sender) { s.emailButtonDidTouch(sender); })
        .method("websiteButtonDidTouch:",
                [](Screen& s, const RuntimeObjectPtr& sender) { s.websiteButtonDidTouch(sender); })
        .method("btnBack:", [](Screen& s, const RuntimeObjectPtr& sender) { s.btnBack(sender); })
        .selector("initWithNibName:bundle:")
        .selector("initWithCoder:")
        .selector("configureMailComposeViewController:subject:messageBody:")
        .selector("canSendMail")
        .method("showSendMailErrorAlert",
                [](Screen& s, const RuntimeObjectPtr&) { s.showSendMailErrorAlert(); })
        .selector("mailComposeController:didFinishWithResult:error:");
}

// The version label is filled by viewDidLoad, so the outlets have to be connected before that
// method runs.
void registerPopUpMenuViewController() {
    using Screen = PopUpMenuViewController;
    // The three outlets are weak and depend on the view hierarchy to keep their objects alive.
    // Both button actions receive the sender, whereas viewDidLoad ignores it.
    ClassBuilder<Screen>("PopUpMenuViewController", "UIViewController")
        .outlet<ui::View>("popupView", weakOutlet(&Screen::popupView))
        .outlet<ui::ImageView>("backgroundView", weakOutlet(&Screen::backgroundView))
        .outlet<ui::Label>("versionLabel", weakOutlet(&Screen::versionLabel))
        .selector("initWithCoder:")
        .method("viewDidLoad", [](Screen& s, const RuntimeObjectPtr&) { s.viewDidLoad(); })
        .method("closeButtonPressed:",
                [](Screen& s, const RuntimeObjectPtr& sender) { s.closeButtonPressed(sender); })
        .method("btnChannels:", [](Screen& s, const RuntimeObjectPtr& sender) { s.btnChannels(sender); });
}

} // namespace

// A class must be in the registry before it can be found there by name, so call this ahead of
// loading the storyboard that uses these screens.
void registerRadioScreensClasses() {
    // A once_flag is initialised at compile time, so this function may be called even from another
    // object's static initialiser.
    static std::once_flag registered;
    // Threads that arrive during the first run wait until it has finished, so a caller that
    // returns finds the whole set registered. If a registration throws, the flag stays unset and
    // the next call starts again from the top. No registration may call this function itself,
    // because re-entering call_once on the same flag deadlocks.
    std::call_once(registered, [] {
        // The platform's classes go first, because the screens and the cell below name
        // UIViewController and UITableViewCell as their superclasses.
        ui::registerUIKitControllerClasses();
        ui::registerUIKitTableClasses();
        animation::registerAnimationClasses();
        imageloading::registerImageLoadingClasses();
        // RadioStation is the type of the currentStation outlet on three screens, so the model's
        // classes precede them.
        registerRadioModelClasses();
        styled::registerStyledTransitionClasses();
        // None of the classes from here on names another of them as its superclass, so their order
        // among themselves is free. A new screen that derives from one of them belongs after it,
        // and its function must be called here, since nothing outside this namespace can reach it.
        registerStationTableViewCell();
        registerStationsViewController();
        registerNowPlayingViewController();
        registerInfoDetailViewController();
        registerSettingsViewController();
        registerAboutViewController();
        registerPopUpMenuViewController();
    });
}
