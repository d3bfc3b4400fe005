/*
 * Defines the mpv client functions the stream player calls as thin forwards through a table of
 * function pointers, filled from the shared library at run time. The first call to api() opens the
 * library and resolves the pointers; the result, good or bad, is kept for the rest of the process,
 * so a failed load is not tried again. mpv_create is the gate: without a loaded table it returns
 * null, and the forwards that take a handle use their pointers unchecked because no handle can
 * exist before that.
 */
#include "platform/media/MpvLibrary.h"

#include "platform/dispatch/Queue.h"
#include "platform/media/MediaLog.h"

#include <dlfcn.h>
#include <mpv/client.h>
#include <string>

namespace media {

namespace {

/// The library's entry points; all of them or none.
struct Api {
    // Each type is taken from mpv's own header, so a forward that does not match the declared
    // signature fails to compile.
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&::mpv_error_string) errorString = nullptr;
    decltype(&::mpv_free_node_contents) freeNodeContents = nullptr;
    decltype(&::mpv_set_option_string) setOptionString = nullptr;
    decltype(&::mpv_command) command = nullptr;
    decltype(&::mpv_command_ret) commandRet = nullptr;
    decltype(&::mpv_set_property) setProperty = nullptr;
    decltype(&::mpv_set_property_string) setPropertyString = nullptr;
    decltype(&::mpv_observe_property) observeProperty = nullptr;
    decltype(&::mpv_request_log_messages) requestLogMessages = nullptr;
    decltype(&::mpv_wait_event) waitEvent = nullptr;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    // Set only once every pointer above is bound; load() reports just this flag.
    bool loaded = false;
};

// The client API's major version 2 and the one before it share every function used here.
constexpr const char* kLibraryNames[] = {"libmpv.so.2", "libmpv.so.1"};

// Function is deduced from the slot, so the cast always fits the field. dlsym matches by name
// alone and gives null for a missing symbol, which is then left in the slot.
template <typename Function> bool bind(void* library, const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

// Stops at the first missing name and leaves the later slots null. Each string must name the
// function of its slot: the cast in bind() hides a mix-up from the compiler.
bool bindAll(void* library, Api& api) {
    return bind(library, "mpv_create", api.create) && bind(library, "mpv_initialize", api.initialize) &&
           bind(library, "mpv_terminate_destroy", api.terminateDestroy) &&
           bind(library, "mpv_error_string", api.errorString) &&
           bind(library, "mpv_free_node_contents", api.freeNodeContents) &&
           bind(library, "mpv_set_option_string", api.setOptionString) &&
           bind(library, "mpv_command", api.command) && bind(library, "mpv_command_ret", api.commandRet) &&
           bind(library, "mpv_set_property", api.setProperty) &&
           bind(library, "mpv_set_property_string", api.setPropertyString) &&
           bind(library, "mpv_observe_property", api.observeProperty) &&
           bind(library, "mpv_request_log_messages", api.requestLogMessages) &&
           bind(library, "mpv_wait_event", api.waitEvent) &&
           bind(library, "mpv_set_wakeup_callback", api.setWakeupCallback);
}

// The first library that opens and has every function wins. If libmpv.so.2 is missing but
// libmpv.so.1 binds, the first reason is dropped and nothing is logged; if both fail, only the
// last reason is.
Api open() {
    Api api;
    std::string reason = "no libmpv";
    for (const char* name : kLibraryNames) {
        // Kept open for the rest of the process: its threads may outlive any one player.
        void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror() describes the latest failure only, so its text is copied before the next
            // dlopen.
            reason = dlerror();
            continue;
        }
        if (bindAll(library, api)) {
            api.loaded = true;
            return api;
        }
        reason = std::string(name) + " lacks a function of the client API";
        // Pointers already bound from the rejected library must not stay in the table that is
        // returned or filled next.
        api = Api();
    }
    MediaLog::write("Stream player unavailable: " + reason);
    return api;
}

/// Loaded on first use, by whichever thread comes first; the others wait for it.
const Api& api() {
    static const Api loaded = open();
    return loaded;
}

} // namespace

bool MpvLibrary::load() {
    return api().loaded;
}

void MpvLibrary::loadInBackground() {
    // The result needs no handling here: a failure stays in the table and shows when mpv_create
    // returns null. A player created meanwhile waits for this load instead of starting a second
    // one.
    dispatch::globalQueue(dispatch::Priority::Background)->async([] { load(); });
}

} // namespace media

// The client API, as the stream player calls it. Only mpv_create can come before a successful load; the
// others are called with the handle it made.
extern "C" {

// The pointer was looked up through the library's own handle, so it leads to libmpv's function and
// not back to this one of the same name.
mpv_handle* mpv_create(void) {
    return media::MpvLibrary::load() ? media::api().create() : nullptr;
}
int mpv_initialize(mpv_handle* ctx) {
    return media::api().initialize(ctx);
}
void mpv_terminate_destroy(mpv_handle* ctx) {
    media::api().terminateDestroy(ctx);
}
const char* mpv_error_string(int error) {
    // Needs no handle, so it can be called before any load and makes its own check.
    return media::MpvLibrary::load() ? media::api().errorString(error) : "libmpv is not loaded";
}
void mpv_free_node_contents(mpv_node* node) {
    media::api().freeNodeContents(node);
}
int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
    return media::api().setOptionString(ctx, name, data);
}
int mpv_command(mpv_handle* ctx, const char** args) {
    return media::api().command(ctx, args);
}
int mpv_command_ret(mpv_handle* ctx, const char** args, mpv_node* result) {
    return media::api().commandRet(ctx, args, result);
}
int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
    return media::api().setProperty(ctx, name, format, data);
}
int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data) {
    return media::api().setPropertyString(ctx, name, data);
}
int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format) {
    return media::api().observeProperty(mpv, reply_userdata, name, format);
}
int mpv_request_log_messages(mpv_handle* ctx, const char* min_level) {
    return media::api().requestLogMessages(ctx, min_level);
}
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
    return media::api().waitEvent(ctx, timeout);
}
void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
    media::api().setWakeupCallback(ctx, cb, d);
}

} // extern "C"
