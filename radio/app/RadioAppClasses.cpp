/*
 * Describes the application delegate to the object runtime by class name and selector strings, so
 * that code can find it and query its methods by name. The list is kept by hand: a new delegate
 * method that is looked up by selector must be added here too.
 */
#include "radio/app/RadioAppClasses.h"

#include "platform/foundation/ClassRegistry.h"
#include "radio/app/AppDelegate.h"

#include <mutex>

void registerRadioAppClasses() {
    static std::once_flag registered;
    // Concurrent callers wait until the first registration is done, and later calls do nothing.
    std::call_once(registered, [] {
        // The fetch-completion variant of the push callback is left out on purpose: the launch sequence
        // asks for exactly that selector.
        foundation::ClassBuilder<radio::AppDelegate>("AppDelegate", "UIResponder")
            .selector("window")
            .selector("setWindow:")
            .selector("application:didFinishLaunchingWithOptions:")
            .selector("application:didRegisterForRemoteNotificationsWithDeviceToken:")
            .selector("application:didFailToRegisterForRemoteNotificationsWithError:")
            .selector("application:didReceiveRemoteNotification:")
            .selector("applicationWillResignActive:")
            .selector("applicationDidEnterBackground:")
            .selector("applicationWillEnterForeground:")
            .selector("applicationDidBecomeActive:")
            .selector("applicationWillTerminate:")
            .selector("isConnectedToNetwork")
            .selector("init");
    });
}
