/*
 * Records each host call as one text line, kept in m_lines and passed to an optional sink, with
 * string arguments quoted by JsonString. Flags for the alarm window, tray animation, notifier and
 * music track what is showing, so a hide or stop is recorded only when it changes something,
 * unless m_verbose asks for every call. m_failStickers and m_missingPrograms let a caller make
 * ApplyStickers and RunAlarmProgram report failure.
 */
#include "alarm/recordinghost.h"

#include <algorithm>
#include <cstdio>

namespace {
std::string Bool(bool b) {
    return b ? "true" : "false";
}
}  // namespace

std::string RecordingHost::JsonString(const std::string& text) {
    std::string out = "\"";
    // Reading each byte as unsigned char keeps bytes above 0x7F out of the control-character test,
    // so multibyte text passes through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void RecordingHost::Record(std::string line) {
    if (m_sink) {
        // The sink sees the line before it is moved into m_lines.
        m_sink(line);
    }
    m_lines.push_back(std::move(line));
}

void RecordingHost::ShowAlarmText(const std::string& text, bool start) {
    m_windowExists = true;
    // An empty text keeps the previous window text, though the call is still recorded.
    if (!text.empty()) {
        m_windowText = text;
    }
    m_windowShown = start;
    // A call with start false marks the window as not shown and leaves the animation flag as it
    // was.
    if (start) {
        m_animating = true;
    }
    Record("ShowAlarmText " + JsonString(text) + " " + Bool(start));
}

void RecordingHost::HideAlarmText() {
    // Recorded only when the window was shown, so repeated hides leave a single line.
    if (m_windowShown || m_verbose) {
        Record("HideAlarmText");
    }
    m_windowShown = false;
}

void RecordingHost::StopTrayAnimation() {
    if (m_animating || m_verbose) {
        Record("StopTrayAnimation");
    }
    m_animating = false;
}

void RecordingHost::RefreshTray(const DateTime& today, uint32_t colour, const std::string& notes) {
    // Recorded only in verbose mode, with the colour written as an unsigned decimal.
    if (m_verbose) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%u", colour);
        Record("RefreshTray " + JsonString(today.Format("%Y-%m-%d")) + " " + buf + " " +
               JsonString(notes));
    }
}

void RecordingHost::ShowNotification(const std::string& text, int32_t seconds,
                                     const std::string& notifier) {
    m_notifierShown = true;
    Record("ShowNotification " + JsonString(text) + " " + std::to_string(seconds) + " " +
           JsonString(notifier));
}

void RecordingHost::HideNotifications() {
    if (m_notifierShown || m_verbose) {
        Record("HideNotifications");
    }
    m_notifierShown = false;
}

void RecordingHost::ApplyDayWallpaper() {
    if (m_verbose) {
        Record("ApplyDayWallpaper");
    }
}

void RecordingHost::SetReminderWallpaper(const std::string& picture) {
    Record("SetReminderWallpaper " + JsonString(picture));
}

int RecordingHost::CountStickerSkins(const std::string& name) {
    return static_cast<int>(std::count(m_stickerSkins.begin(), m_stickerSkins.end(), name));
}

bool RecordingHost::ApplyStickers(const std::vector<ActiveSticker>& stickers) {
    std::string list = "[";
    for (const ActiveSticker& s : stickers) {
        // A size above 1 means an entry already follows the opening bracket, so a comma separates
        // the next one.
        if (list.size() > 1) {
            list += ",";
        }
        list += "{\"skin\":" + JsonString(s.skin) + ",\"text\":" + JsonString(s.text) +
                ",\"expiry\":" + JsonString(s.expiry.ToIso()) + "}";
    }
    Record("ApplyStickers " + list + "]");
    // A requested failure applies to this one call only and is then cleared.
    const bool ok = !m_failStickers;
    m_failStickers = false;
    return ok;
}

void RecordingHost::ChangeWallpaper(bool force) {
    // A forced change is always recorded; a normal one is recorded only in verbose mode.
    if (force || m_verbose) {
        Record("ChangeWallpaper " + Bool(force));
    }
}

void RecordingHost::PlayAlarmMusic(const std::string& file) {
    m_musicPlaying = true;
    Record("PlayAlarmMusic " + JsonString(file));
}

void RecordingHost::StopAlarmMusic() {
    if (m_musicPlaying || m_verbose) {
        Record("StopAlarmMusic");
    }
    m_musicPlaying = false;
}

void RecordingHost::SayTime() {
    if (m_verbose) {
        Record("SayTime");
    }
}

bool RecordingHost::RunAlarmProgram(const std::string& command) {
    Record("RunAlarmProgram " + JsonString(command));
    // A command listed in m_missingPrograms reports failure, but its call is still recorded first.
    return std::find(m_missingPrograms.begin(), m_missingPrograms.end(), command) ==
           m_missingPrograms.end();
}

void RecordingHost::ShowError(const std::string& message) {
    Record("ShowError " + JsonString(message));
}

void RecordingHost::PerformAfterAction(int32_t code) {
    // The recorded line reads ExecuteAfterAction, not the method's own name.
    Record("ExecuteAfterAction " + std::to_string(code));
}
