#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <string>

#include "platform/musicplayer.h"

// The music player reached over MPRIS 2 on the session bus. The player is
// the one whose bus name comes from the program's file name
// (org.mpris.MediaPlayer2.<name>, or any .instance<pid> of it).
//
// The playlist is served by the player's TrackList interface where it has
// one, else by Audacious's own interface, else kept here as a list of the
// addresses the player was seen playing and was given: choosing a place in
// it takes effect at the next Play, which opens that address with OpenUri.
//
// Every call waits at most two seconds. A player that lets a call run out is
// left alone until it answers a ping again, so a hung player costs one
// timeout per operation instead of one per call. Nothing here waits for the
// player to take in a file or an address: Settling() tells the caller, who
// looks again from its own event loop.
class MprisPlayer final : public MusicPlayer {
public:
    // program gives the player's program file (a path or a name found on
    // PATH); it is asked again on every look, so a changed setting applies.
    MprisPlayer(QDBusConnection bus, std::function<std::string()> program);

    bool Exists() override;
    bool Launch(const std::string& program) override;
    bool Settling() override;

    int GetPlayState() override;
    int GetPositionMs() override;
    int GetTrackLengthSeconds() override;
    std::string GetTitle() override;
    void JumpToMs(int ms) override;

    int GetListLength() override;
    int GetListPos() override;
    void SetListPos(int index) override;
    void AddFile(const std::string& path) override;
    void RemoveEntry(int index) override;

    void Stop() override;
    void Play() override;
    void Close() override;

    // "org.mpris.MediaPlayer2." and the program's file name without folder
    // and without ".exe"; "" when that name cannot be part of a bus name.
    static QString ServiceNameFor(const std::string& program);
    // The options that start `program` without a window of its own, or
    // minimised, where the player has such a mode: the alarm's music must
    // not take the focus from what the user is doing.
    static QStringList BackgroundArguments(const std::string& program);

private:
    enum class ListKind { Unknown, TrackList, Audacious, Uris };

    // Finds the player's bus connection; false when there is none or it is
    // known to hang.
    bool Resolve();
    QDBusMessage CallBus(const QString& method, const QVariantList& args);
    QDBusMessage CallPlayer(const QString& service, const QString& path, const QString& interface,
                            const QString& method, const QVariantList& args = {});
    QDBusMessage CallMpris(const QString& interface, const QString& method,
                           const QVariantList& args = {});
    QDBusMessage CallAudacious(const QString& method, const QVariantList& args = {});
    QVariant Property(const QString& interface, const QString& name);
    QVariantMap Metadata();
    ListKind Kind();
    QStringList TrackIds();
    // The track list's id of the entry at `index`; "" when there is none.
    QString TrackIdAt(int index);
    // How many entries Audacious's own playlist holds.
    int AudaciousLength();
    // The current track's address, "" when there is none.
    QString CurrentUri();
    // Index of the current track's address in m_uris, appended when new;
    // -1 without a current track.
    int CurrentUriIndex();
    // Notes what the player was just given, so that Settling() can tell
    // when it has taken it in.
    void SettleUntilListLongerThan(int length);
    void SettleUntilCurrent(const QString& uri);
    void SettleDone();

    QDBusConnection m_bus;
    std::function<std::string()> m_program;

    QString m_owner;         // unique connection name of the player found last
    QString m_stalledOwner;  // a connection that let a call run out
    ListKind m_kind = ListKind::Unknown;
    QStringList m_uris;  // the kept playlist for players with no list of their own
    int m_pending = -1;  // index in m_uris that the next Play opens

    // What the player was given last and has not yet taken in.
    enum class SettleKind { None, ListLonger, Current };
    SettleKind m_settle = SettleKind::None;
    int m_settleLength = 0;
    QString m_settleUri;
    QDeadlineTimer m_settleDeadline;
};
