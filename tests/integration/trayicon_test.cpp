// The program's tray icon as a desktop panel sees it: a StatusNotifierItem on
// the session bus, with its tip, its picture and its menu (com.canonical.dbusmenu),
// read and clicked the way a panel does. A stand-in watcher plays the panel's
// part and must be on the bus before the program starts.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDate>
#include <QImage>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <atomic>

#include "programtest.h"

namespace {

const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

const QStringList kMenuLabels = {"Turn off",  "Show",     "Show Clock", "Calendar in tray",
                                 "Copy Date", "About...", "Exit"};

struct ToolTip {
    QString iconName;
    int images = -1;
    QString title;
    QString text;
};

ToolTip ToToolTip(const QVariant& value) {
    ToolTip tip;
    if (!value.canConvert<QDBusArgument>()) {
        return tip;
    }
    const QDBusArgument arg = value.value<QDBusArgument>();
    arg.beginStructure();
    arg >> tip.iconName;
    tip.images = 0;
    arg.beginArray();
    while (!arg.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        arg.beginStructure();
        arg >> width >> height >> bytes;
        arg.endStructure();
        ++tip.images;
    }
    arg.endArray();
    arg >> tip.title >> tip.text;
    arg.endStructure();
    return tip;
}

// The pictures of IconPixmap: ARGB32 in network byte order, as the protocol says.
QList<QImage> ToImages(const QVariant& value) {
    QList<QImage> images;
    if (!value.canConvert<QDBusArgument>()) {
        return images;
    }
    const QDBusArgument arg = value.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray bytes;
        arg.beginStructure();
        arg >> width >> height >> bytes;
        arg.endStructure();
        if (width <= 0 || height <= 0 || bytes.size() != qsizetype(width) * height * 4) {
            images.append(QImage());  // a malformed picture shows as a null image
            continue;
        }
        QImage image(width, height, QImage::Format_ARGB32);
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, p += 4) {
                image.setPixel(x, y, qRgba(p[1], p[2], p[3], p[0]));
            }
        }
        images.append(image);
    }
    arg.endArray();
    return images;
}

struct MenuItem {
    int id = -1;
    QVariantMap properties;
    QList<MenuItem> children;

    QString Label() const {
        // Mnemonics travel as "_" on the bus.
        return properties.value(QStringLiteral("label")).toString().remove(QLatin1Char('_'));
    }
    bool Enabled() const { return properties.value(QStringLiteral("enabled"), true).toBool(); }
};

MenuItem ToMenuItem(const QDBusArgument& arg) {
    MenuItem item;
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        item.children.append(ToMenuItem(child.variant().value<QDBusArgument>()));
    }
    arg.endArray();
    arg.endStructure();
    return item;
}

QStringList Labels(const MenuItem& menu) {
    QStringList labels;
    for (const MenuItem& item : menu.children) {
        labels << item.Label();
    }
    return labels;
}

const MenuItem* Find(const MenuItem& menu, const QString& label) {
    for (const MenuItem& item : menu.children) {
        if (item.Label() == label) {
            return &item;
        }
    }
    return nullptr;
}

class TrayIconTest : public ProgramTest {
protected:
    void TearDown() override {
        if (!m_connectionName.isEmpty()) {
            QDBusConnection::disconnectFromBus(m_connectionName);
        }
        ProgramTest::TearDown();
    }

    // The panel's watcher first, then the program with `args`; waits until
    // the program's item is registered with the watcher.
    void StartWithTray(const QVariantMap& settings, const QStringList& args) {
        ASSERT_TRUE(m_session.StartHelper(&m_watcher, QStringLiteral(ZRV_SNI_WATCHER),
                                          {m_session.BusAddress()}))
            << Text(m_session.Error());
        m_session.WriteSettings(settings);
        ASSERT_NO_FATAL_FAILURE(StartProgram(args));
        QByteArray line;
        while (ReadProcessLine(m_watcher, &line) && !line.startsWith("item ")) {
        }
        const QList<QByteArray> words = line.split(' ');
        ASSERT_EQ(words.size(), 3) << "no item registered; the program said: " << ProgramLog();
        // The name the item gave, or its connection when it gave a path.
        m_item = QString::fromUtf8(words[1].startsWith('/') ? words[2] : words[1]);
        static std::atomic<int> connections{0};
        m_connectionName = QStringLiteral("integration-%1").arg(++connections);
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_session.BusAddress(), m_connectionName));
        ASSERT_TRUE(m_bus->isConnected());
    }

    QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(m_item, path, interface, method);
        call.setArguments(args);
        return m_bus->call(call, QDBus::Block, kTestWaitMs);
    }

    QVariant ItemProperty(const QString& name) {
        const QDBusMessage reply =
            Call(kItemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("Get"), {kItemInterface, name});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            ADD_FAILURE() << "Get " << Text(name) << ": " << Text(reply.errorMessage());
            return {};
        }
        return reply.arguments().front().value<QDBusVariant>().variant();
    }

    QString MenuPath() {
        return ItemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    }

    // The menu as a panel gets it when it opens: AboutToShow, then the layout.
    MenuItem OpenMenu() {
        const QString path = MenuPath();
        Call(path, kMenuInterface, QStringLiteral("AboutToShow"), {0});
        const QDBusMessage reply =
            Call(path, kMenuInterface, QStringLiteral("GetLayout"), {0, -1, QStringList()});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
            ADD_FAILURE() << "GetLayout: " << Text(reply.errorMessage());
            return {};
        }
        return ToMenuItem(reply.arguments().at(1).value<QDBusArgument>());
    }

    void Click(const MenuItem& item) {
        const QDBusMessage reply =
            Call(MenuPath(), kMenuInterface, QStringLiteral("Event"),
                 {item.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << Text(reply.errorMessage());
    }

    QString m_item;
    QString m_connectionName;
    std::unique_ptr<QDBusConnection> m_bus;
};

TEST_F(TrayIconTest, ItemShowsTodayAndItsNoteAndOffersTheTrayMenu) {
    const QString note = QStringLiteral("Dentist at 10");
    const QString document = m_session.BuildDocument(
        QStringLiteral("notes.alr"), {{"dayNotes", QJsonArray{NoteForToday(note, 1)}}});
    ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
    ASSERT_NO_FATAL_FAILURE(StartWithTray({{"AppSettings/MainFrameVisible", 0},
                                           {"AppSettings/CalendarInTray", 1},
                                           {"AppSettings/Language", 1},
                                           {"ClockSettings/isClockVisible", 0}},
                                          {document}));

    // The tip: today's date in the English short form with its four-digit
    // year, then each note of the day followed by a blank.
    const QString expected = QDate::currentDate().toString(QStringLiteral("M/d/yyyy")) +
                             QStringLiteral(" - ") + note + QStringLiteral(" ");
    ToolTip tip;
    PollUntil(
        [&] {
            tip = ToToolTip(ItemProperty(QStringLiteral("ToolTip")));
            return tip.title == expected;
        },
        kTestWaitMs);
    EXPECT_EQ(tip.title, expected);

    // The picture: today's day number in the anniversary green on a light
    // leaf that covers the picture (but for its cut corners), so it reads on
    // any panel; a 32-pixel picture drawn at its own size for double scale.
    // The pictures are drawn by a process of their own and may come later.
    QList<QImage> images;
    PollUntil(
        [&] {
            images = ToImages(ItemProperty(QStringLiteral("IconPixmap")));
            // (The program's own icon shows until then: no green in it.)
            return std::any_of(images.begin(), images.end(), [](const QImage& image) {
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        if (image.pixel(x, y) == qRgba(0x00, 0x80, 0x00, 0xFF))
                            return true;
                    }
                }
                return false;
            });
        },
        kTestWaitMs);
    const QImage* small = nullptr;
    const QImage* large = nullptr;
    for (const QImage& image : images) {
        ASSERT_FALSE(image.isNull()) << "a picture's bytes do not match its size";
        if (image.size() == QSize(16, 16)) {
            small = &image;
        } else if (image.size() == QSize(32, 32)) {
            large = &image;
        }
    }
    ASSERT_NE(small, nullptr) << "no 16x16 picture among " << images.size();
    ASSERT_NE(large, nullptr) << "no 32x32 picture among " << images.size();
    for (const QImage* image : {small, large}) {
        int opaque = 0;
        int green = 0;
        int light = 0;
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                const QRgb pixel = image->pixel(x, y);
                opaque += qAlpha(pixel) == 0xFF;
                green += pixel == qRgba(0x00, 0x80, 0x00, 0xFF);
                light += qAlpha(pixel) == 0xFF && qGray(pixel) > 0xF0;
            }
        }
        const int area = image->width() * image->height();
        EXPECT_GE(opaque, area * 9 / 10) << image->width() << ": the leaf is missing";
        EXPECT_GT(green, area / 25) << image->width() << ": the day number is missing";
        EXPECT_GT(light, area / 4) << image->width() << ": the page is not light";
    }

    // The menu: its seven items, "Turn off" greyed while no alarm shows.
    const MenuItem menu = OpenMenu();
    EXPECT_EQ(Labels(menu), kMenuLabels);
    for (const MenuItem& item : menu.children) {
        EXPECT_EQ(item.Enabled(), item.Label() != QStringLiteral("Turn off")) << Text(item.Label());
    }

    // "Show" brings the frame up; the menu then offers to hide it.
    const MenuItem* show = Find(menu, QStringLiteral("Show"));
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(m_session.FindWindows(kFrameTitle, true).isEmpty());
    Click(*show);
    EXPECT_FALSE(VisibleWindow(kFrameTitle).isEmpty());
    EXPECT_EQ(Labels(OpenMenu()).value(1), QStringLiteral("Hide"));
}

// Such panels activate an item with one click and send no double click.
TEST_F(TrayIconTest, AClickOnTheItemShowsAndHidesTheFrame) {
    ASSERT_NO_FATAL_FAILURE(StartWithTray(
        {{"AppSettings/MainFrameVisible", 0}, {"ClockSettings/isClockVisible", 0}}, {}));
    EXPECT_TRUE(m_session.FindWindows(kFrameTitle, true).isEmpty());
    const QDBusMessage reply =
        Call(kItemPath, kItemInterface, QStringLiteral("Activate"), {10, 10});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << Text(reply.errorMessage());
    EXPECT_FALSE(VisibleWindow(kFrameTitle).isEmpty());
    Call(kItemPath, kItemInterface, QStringLiteral("Activate"), {10, 10});
    EXPECT_TRUE(
        PollUntil([&] { return m_session.FindWindows(kFrameTitle, true).isEmpty(); }, kTestWaitMs));
}

TEST_F(TrayIconTest, WhileAnAlarmShowsTheIconMovesAndTurnOffOpensTheDialog) {
    constexpr int kLeadSeconds = 3;
    const QDateTime due = QDateTime::currentDateTime().addSecs(kLeadSeconds);
    const QString document = m_session.BuildDocument(
        QStringLiteral("alarm.alr"),
        {{"reminders", QJsonArray{OneTimeReminder(due, QStringLiteral("Call back"))}}});
    ASSERT_FALSE(document.isEmpty()) << Text(m_session.Error());
    ASSERT_NO_FATAL_FAILURE(StartWithTray(
        {{"AppSettings/MainFrameVisible", 0}, {"ClockSettings/isClockVisible", 0}}, {document}));
    ASSERT_FALSE(VisibleWindow(kAlarmTextTitle, kTestWaitMs + kLeadSeconds * 1000).isEmpty());

    // The bell swings: the picture keeps changing.
    QSet<QByteArray> seen;
    EXPECT_TRUE(PollUntil(
        [&] {
            const QList<QImage> images = ToImages(ItemProperty(QStringLiteral("IconPixmap")));
            if (!images.isEmpty() && !images.front().isNull()) {
                const QImage& first = images.front();
                seen.insert(QByteArray(reinterpret_cast<const char*>(first.constBits()),
                                       first.sizeInBytes()));
            }
            return seen.size() >= 3;
        },
        kTestWaitMs))
        << "pictures seen: " << seen.size();

    MenuItem menu;
    const MenuItem* turnOff = nullptr;
    EXPECT_TRUE(PollUntil(
        [&] {
            menu = OpenMenu();
            turnOff = Find(menu, QStringLiteral("Turn off"));
            return turnOff && turnOff->Enabled();
        },
        kTestWaitMs))
        << "\"Turn off\" stays greyed while the alarm shows";
    ASSERT_NE(turnOff, nullptr);
    Click(*turnOff);
    EXPECT_FALSE(VisibleWindow(kTurnOffTitle).isEmpty());
}

}  // namespace
