/*
 * Builds the objects behind the module's exported entry table: a sync controller with its own
 * network manager, a calendar listing, and a keyring password store. ZrvSyncModule returns the
 * address of a constant table whose version and layout values let a mismatched build be refused.
 * Each built object owns its network, and its callbacks use it as their Qt context, so deleting it
 * also disconnects them.
 */
#include "sync/syncmodule.h"

#include <QNetworkAccessManager>

#include <utility>

#include "platform/keychainpasswordstore.h"
#include "sync/calendarlocator.h"
#include "sync/davclient.h"
#include "sync/synccontroller.h"
#include "sync/syncstatestore.h"

namespace {

// An empty stateFolder gives the store's default folder; any other path is used as given.
std::unique_ptr<DocumentSync> MakeSync(const Clock& clock, const QString& stateFolder,
                                       DocumentSync::Events events) {
    // The manager stays owned by the unique_ptr until the controller exists, so it is freed if the
    // controller's construction throws; only then does it become the controller's child.
    auto network = std::make_unique<QNetworkAccessManager>();
    auto sync = std::make_unique<SyncController>(
        *network, clock, stateFolder.isEmpty() ? SyncStateStore() : SyncStateStore(stateFolder));
    // A child goes after the controller's members: no request outlives it.
    network.release()->setParent(sync.get());
    SyncController* controller = sync.get();
    // Each event is connected only when set, with the controller as context, so it is disconnected
    // when the controller is destroyed.
    if (events.statusChanged) {
        QObject::connect(controller, &SyncController::statusChanged, controller,
                         std::move(events.statusChanged));
    }
    if (events.progress) {
        QObject::connect(controller, &SyncController::progress, controller,
                         std::move(events.progress));
    }
    if (events.changed) {
        QObject::connect(controller, &SyncController::changed, controller,
                         std::move(events.changed));
    }
    return sync;
}

// One listing with a network and a client of its own.
class ModuleListing final : public CalendarListing {
public:
    // Members are built in declaration order, so m_network and m_client exist before the objects
    // that are given them. A timeout of zero or less falls back to the client's default.
    ModuleListing(const Request& request, Listed listed, Failed failed)
        : m_client(m_network, request.user, request.password,
                   request.timeoutMs > 0 ? request.timeoutMs : DavClient::kDefaultTimeoutMs),
          m_locator(m_client) {
        QObject::connect(&m_locator, &CalendarLocator::listed, &m_locator, std::move(listed));
        QObject::connect(&m_locator, &CalendarLocator::failed, &m_locator, std::move(failed));
        // The listing starts inside the constructor, so the callbacks must already be connected
        // when List is called.
        m_locator.List(request.address);
    }

private:
    QNetworkAccessManager m_network;
    DavClient m_client;
    CalendarLocator m_locator;
};

std::unique_ptr<CalendarListing> ListCalendars(const CalendarListing::Request& request,
                                               CalendarListing::Listed listed,
                                               CalendarListing::Failed failed) {
    return std::make_unique<ModuleListing>(request, std::move(listed), std::move(failed));
}

std::unique_ptr<PasswordStore> MakePasswordStore(const QString& service) {
    return std::make_unique<KeychainPasswordStore>(service);
}

constexpr SyncModuleEntries kEntries{
    kSyncModuleVersion, SyncModuleLayout(), &SharedString::UseTable,
    &MakeSync,          &ListCalendars,     &MakePasswordStore,
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const SyncModuleEntries* ZrvSyncModule() {
    return &kEntries;
}
}
