/*
 * Checks the showing and closing of screens by name, and the helpers they use for typing, sizes
 * and database errors. A probe screen writes what happens to it into g_events; a test acts on it
 * from a callback inside its modal loop and compares the list once showModal has returned. The
 * registry keeps the probe between showings, so a test can fetch it first, set it up, and have
 * that same object shown. init empties the list, lets go of the kept instances and installs fresh
 * scripted messages, so that no test sees what another left behind.
 */
#include "platform/db/dberror.h"
#include "platform/ui/dberrors.h"
#include "platform/ui/screen.h"
#include "platform/ui/screenhost.h"
#include "platform/ui/twips.h"
#include "platform/ui/typing.h"
#include "tests/support/modal.h"
#include "tests/support/scripted.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace testsupport;

namespace kit {

// What the host and the closings did to a screen, in order.
QStringList g_events;

// Caption can be written and Loads only read, which gives the tests one property of each sort to
// pass in and to read from the result. Controls and switches are public so that a callback can
// reach them while the screen is open.
class frmKitProbe : public ui::Screen {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Loads READ Loads)

public:
    explicit frmKitProbe(QWidget *parent = nullptr) : ui::Screen(parent, ui::WindowKind::Fixed)
    {
        auto *layout = new QVBoxLayout(this);
        txtEntry = new QLineEdit(this);
        cmdOK = new QPushButton(QStringLiteral("OK"), this);
        cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
        // As the default button, OK would be pressed by an Enter that no control takes. The typing
        // test relies on this to notice an Enter that got past its box.
        cmdOK->setDefault(true);
        layout->addWidget(txtEntry);
        layout->addWidget(cmdOK);
        layout->addWidget(cmdCancel);
        // The click is noted before accept runs, so OK stands in the list ahead of the unload
        // events it causes.
        connect(cmdOK, &QPushButton::clicked, this, [this] {
            g_events << QStringLiteral("OK");
            accept();
        });
        connect(cmdCancel, &QPushButton::clicked, this, [this] {
            g_events << QStringLiteral("Cancel");
            Unload();
        });
    }

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    int Loads() const { return m_loads; }

    void Form_Load() override
    {
        // Counts showings and not objects: a kept screen loads again each time it is opened after
        // a close.
        ++m_loads;
        // The caption shows that properties are set before the load. Without one the entry is
        // "Load " with its blank at the end, as the expected lists have it.
        g_events << QStringLiteral("Load %1").arg(m_caption);
        if (unloadInLoad)
            Unload();
    }
    void Form_QueryUnload(bool &Cancel, ui::UnloadMode UnloadMode) override
    {
        // Notes the mode as a number: 0 when the close box was used, 1 when the closing came from
        // code, a button or Esc.
        g_events << QStringLiteral("QueryUnload %1").arg(int(UnloadMode));
        // With keepOpen set the close is refused and Form_Unload does not follow.
        Cancel = keepOpen;
    }
    void Form_Unload(bool &) override { g_events << QStringLiteral("Unload"); }

    QLineEdit *txtEntry;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    bool keepOpen = false;
    bool unloadInLoad = false;
    QString remembered; // a member that nothing clears

private:
    QString m_caption;
    int m_loads = 0;
};

// Counts how many were made and destroyed, to show whether a showing gets a new object. The counts
// belong to the class, so they outlive the instances, and the test sets them back to 0 first.
class frmKitPreview : public ui::Screen {
    Q_OBJECT
public:
    explicit frmKitPreview(QWidget *parent = nullptr) : ui::Screen(parent, ui::WindowKind::Sizable) { ++made; }
    ~frmKitPreview() override { ++gone; }
    static inline int made = 0;
    static inline int gone = 0;
};

} // namespace kit

// Lets WindowKind be the type of a column in the windowKinds table.
Q_DECLARE_METATYPE(ui::WindowKind)

class tst_ScreenKit : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedMessages> m_messages;

    // Gives null when the registry holds no probe. A test that has to set the probe up before its
    // first showing calls screen() instead.
    kit::frmKitProbe *probe() { return qobject_cast<kit::frmKitProbe *>(ui::ScreenRegistry::instance().existing("frmKitProbe")); }

    // Opens the probe modally; leave closes it from inside its own loop.
    ui::ScreenResult showProbe(const ui::ScreenProperties &properties, std::function<void(kit::frmKitProbe *)> leave)
    {
        // The callback has to be in place before showModal, which does not return until the screen
        // has closed.
        whenModal([leave](QWidget *w) {
            auto *screen = qobject_cast<kit::frmKitProbe *>(w);
            // A failing QVERIFY in here leaves the lambda and not the test function, which goes on
            // after showModal.
            QVERIFY(screen);
            leave(screen);
            if (screen->isVisible()) { // a test that failed inside leaves it open
                // keepOpen is cleared first; otherwise the click would be refused, and showModal
                // would not come back.
                screen->keepOpen = false;
                screen->cmdOK->click();
            }
        });
        return ui::screens().showModal(QStringLiteral("frmKitProbe"), properties);
    }

private slots:
    // The probe is registered with the default lifetime, under which one instance is kept; the
    // preview is made anew for each showing. Both are looked up by class name without the
    // namespace.
    void initTestCase()
    {
        ui::ScreenRegistry::instance().add<kit::frmKitProbe>();
        ui::ScreenRegistry::instance().add<kit::frmKitPreview>(ui::Lifetime::EachShowing);
    }
    void init()
    {
        kit::g_events.clear();
        // Drops the kept probe, so the next test starts with Loads at 0 and without a cancel
        // button, exit question or switch set by the last one.
        ui::ScreenRegistry::instance().releaseInstances();
        m_messages = std::make_unique<ScriptedMessages>();
    }
    // Done here and not left to init: the assignment there builds the new object before it
    // destroys the old one, and two sets of scripted messages would overlap.
    void cleanup() { m_messages.reset(); }

    void oneInstanceIsShownAgainWithItsMembers()
    {
        const ui::ScreenResult first = showProbe({{QStringLiteral("Caption"), QStringLiteral("first")}},
                                                 [](kit::frmKitProbe *s) {
                                                     s->remembered = QStringLiteral("kept");
                                                     QTest::keyClicks(s->txtEntry, QStringLiteral("typed"));
                                                     s->cmdOK->click();
                                                 });
        QVERIFY(first.opened);
        // The result carries the screen's properties as they stood after it closed, including
        // Loads, which the caller never passed in.
        QCOMPARE(first.value(QStringLiteral("Caption")), QVariant(QStringLiteral("first")));
        QCOMPARE(first.value(QStringLiteral("Loads")), QVariant(1));
        // A QPointer turns null if its object is destroyed, so the later comparison cannot be met
        // by a new probe at the same address.
        QPointer<kit::frmKitProbe> instance = probe();
        QVERIFY(instance);
        QVERIFY(!instance->isVisible());
        QCOMPARE(instance->objectName(), QStringLiteral("frmKitProbe"));

        QString seen;
        const ui::ScreenResult second = showProbe({{QStringLiteral("Caption"), QStringLiteral("second")}},
                                                  [&](kit::frmKitProbe *s) {
                                                      // Read before anything is typed in this showing, so
                                                      // both parts can only come from the first one.
                                                      seen = s->remembered + QLatin1Char('/') + s->txtEntry->text();
                                                      s->cmdOK->click();
                                                  });
        QCOMPARE(second.value(QStringLiteral("Loads")), QVariant(2));
        QVERIFY(probe() == instance);
        // Closing hid the window; its members and controls kept their values.
        QCOMPARE(seen, QStringLiteral("kept/typed"));
        // The second showing repeats the full round of load and unload although the object is the
        // same.
        QCOMPARE(kit::g_events, (QStringList{"Load first", "OK", "QueryUnload 1", "Unload", "Load second", "OK",
                                             "QueryUnload 1", "Unload"}));
    }

    void aScreenShownAgainOpensWhereItFirstOpened()
    {
        QPoint first;
        showProbe({}, [&](kit::frmKitProbe *s) {
            QTRY_VERIFY(s->isVisible());
            QTest::qWait(20); // drawn, and so placed
            first = s->geometry().topLeft();
            // The move makes the two outcomes differ: a screen that merely stayed where it was
            // left would open 120 pixels to the right and 80 down.
            s->move(s->pos() + QPoint(120, 80)); // the user moved it away
            s->cmdOK->click();
        });
        QPoint again;
        showProbe({}, [&](kit::frmKitProbe *s) {
            again = s->geometry().topLeft();
            s->cmdOK->click();
        });
        QCOMPARE(again, first);
    }

    // The ways out differ in the mode they report and in whether a button is clicked on the way.
    // Esc unloads directly when there is no cancel button; with one it clicks that button, which
    // adds Cancel to the list.
    void everyWayOutUnloads_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("cancelButton");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("its button") << "ok" << false << QStringList{"Load ", "OK", "QueryUnload 1", "Unload"};
        QTest::newRow("Esc") << "esc" << false << QStringList{"Load ", "QueryUnload 1", "Unload"};
        QTest::newRow("Esc presses the cancel button") << "esc" << true
                                                       << QStringList{"Load ", "Cancel", "QueryUnload 1", "Unload"};
        QTest::newRow("close box") << "closebox" << false << QStringList{"Load ", "QueryUnload 0", "Unload"};
        QTest::newRow("close from code") << "close" << false << QStringList{"Load ", "QueryUnload 1", "Unload"};
    }
    void everyWayOutUnloads()
    {
        QFETCH(QString, way);
        QFETCH(bool, cancelButton);
        QFETCH(QStringList, events);
        // showModal will show this same kept instance, so a cancel button set here is in force
        // during the showing.
        auto *screen = qobject_cast<kit::frmKitProbe *>(ui::ScreenRegistry::instance().screen("frmKitProbe"));
        screen->setCancelButton(cancelButton ? screen->cmdCancel : nullptr);
        bool hidden = false;
        showProbe({}, [&](kit::frmKitProbe *s) {
            if (way == QLatin1String("ok"))
                QTest::mouseClick(s->cmdOK, Qt::LeftButton);
            else if (way == QLatin1String("esc"))
                QTest::keyClick(s->txtEntry, Qt::Key_Escape);
            else if (way == QLatin1String("closebox"))
                clickCloseBox(s);
            else
                s->close();
            // Noted right after the way out was tried, before showProbe clicks OK on a screen that
            // is still open.
            hidden = !s->isVisible();
        });
        QVERIFY(hidden);
        QCOMPARE(kit::g_events, events);
    }

    void anUnloadCanKeepTheScreenOpen()
    {
        bool stayed = false;
        // Esc, the close box and OK are each tried while keepOpen refuses them. The last click,
        // after the switch is cleared, is the one that gets through.
        showProbe({}, [&](kit::frmKitProbe *s) {
            s->keepOpen = true;
            QTest::keyClick(s->txtEntry, Qt::Key_Escape);
            clickCloseBox(s);
            s->cmdOK->click();
            stayed = s->isVisible();
            s->keepOpen = false;
            s->cmdOK->click();
        });
        QVERIFY(stayed);
        // count compares whole entries, so the QueryUnload lines do not add to it.
        QCOMPARE(kit::g_events.count(QStringLiteral("Unload")), 1);
    }

    void theExitQuestion()
    {
        auto *screen = qobject_cast<kit::frmKitProbe *>(ui::ScreenRegistry::instance().screen("frmKitProbe"));
        screen->setExitQuestion();
        bool afterNo = false;
        showProbe({}, [&](kit::frmKitProbe *s) {
            // The answer is laid ready first, because the question is put and answered inside
            // close().
            m_messages->answer(ui::Answer::No);
            s->close();
            afterNo = s->isVisible();
            m_messages->answer(ui::Answer::Yes);
            clickCloseBox(s);
        });
        // After No the screen is still open, and Form_QueryUnload has not been called: the
        // question comes before it.
        QVERIFY(afterNo);
        QCOMPARE(m_messages->texts(), (QStringList{"Are you sure you want to exit?", "Are you sure you want to exit?"}));
        const ui::Message &asked = m_messages->shown.first();
        QCOMPARE(asked.title, QStringLiteral("Message"));
        QCOMPARE(asked.icon, ui::Icon::Question);
        QCOMPARE(asked.buttons, ui::Buttons::YesNo);
        QCOMPARE(asked.defaultAnswer, ui::Answer::No);
        // No asks nothing further of the screen; Yes unloads it.
        QCOMPARE(kit::g_events, (QStringList{"Load ", "QueryUnload 0", "Unload"}));
    }

    void aScreenThatUnloadsWhileLoadingIsNotShown()
    {
        auto *screen = qobject_cast<kit::frmKitProbe *>(ui::ScreenRegistry::instance().screen("frmKitProbe"));
        screen->unloadInLoad = true;
        bool shown = false;
        whenModal([&](QWidget *w) {
            shown = true;
            w->close();
        }, 300);
        // Shown directly and not through showProbe, whose callback expects a modal window that
        // must not appear here.
        const ui::ScreenResult r = ui::screens().showModal(QStringLiteral("frmKitProbe"));
        // opened is true although nothing was seen: it tells that the screen was found and loaded,
        // not that it became visible.
        QVERIFY(r.opened);
        QVERIFY(!shown);
        QVERIFY(!screen->isVisible());
        QCOMPARE(kit::g_events, (QStringList{"Load ", "QueryUnload 1", "Unload"}));
    }

    void theReportViewerIsNewForEachShowing()
    {
        kit::frmKitPreview::made = kit::frmKitPreview::gone = 0;
        for (int i = 0; i < 2; ++i) {
            // Set again in each pass, as each showing needs its own callback to close it.
            whenModal([](QWidget *w) { w->close(); });
            QVERIFY(ui::screens().showModal(QStringLiteral("frmKitPreview")).opened);
        }
        QCOMPARE(kit::frmKitPreview::made, 2);
        QCOMPARE(kit::frmKitPreview::gone, 2);
        QVERIFY(!ui::ScreenRegistry::instance().existing(QStringLiteral("frmKitPreview")));
    }

    void modelessShowing()
    {
        QVERIFY(ui::screens().showModeless(QStringLiteral("frmKitProbe"), {{QStringLiteral("Caption"), QStringLiteral("a")}}));
        kit::frmKitProbe *screen = probe();
        QVERIFY(screen->isVisible());
        QVERIFY(!screen->isModal());
        // Shown already: it comes to the front without loading again.
        QVERIFY(ui::screens().showModeless(QStringLiteral("frmKitProbe")));
        QCOMPARE(screen->Loads(), 1);
        // Nor is it shown modally on top of itself.
        QVERIFY(!ui::screens().showModal(QStringLiteral("frmKitProbe")).opened);
        screen->close();
        QVERIFY(!screen->isVisible());
        QVERIFY(ui::screens().showModeless(QStringLiteral("frmKitProbe")));
        // Once closed, the screen loads again on its next showing, so the count goes from 1 to 2.
        QCOMPARE(screen->Loads(), 2);
        screen->close();
    }

    // An empty property stands for the case where the screen itself is unknown. In the others the
    // probe exists, but the property is missing, has no setter, or is declared by QWidget and not
    // by the screen.
    void screensThatCannotBeShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("property");
        QTest::newRow("not registered") << "frmNotBuilt" << "";
        QTest::newRow("no such property") << "frmKitProbe" << "Captoin";
        QTest::newRow("a property it only reads") << "frmKitProbe" << "Loads";
        QTest::newRow("a property of Qt's own") << "frmKitProbe" << "windowTitle";
    }
    void screensThatCannotBeShown()
    {
        QFETCH(QString, name);
        QFETCH(QString, property);
        ui::ScreenProperties properties;
        if (!property.isEmpty())
            properties << std::pair<QString, QVariant>(property, QStringLiteral("x"));
        if (!property.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("has no public property")));
        // Expected messages are announced before the call that causes them; QtTest fails the test
        // if one does not come. A refused property gives two warnings, an unknown screen one.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is not part of this build")));
        const ui::ScreenResult r = ui::screens().showModal(name, properties);
        QVERIFY(!r.opened);
        QCOMPARE(m_messages->last(), QStringLiteral("This screen is not part of this build of the laboratory system."));
        // The refusal comes before loading: not even Form_Load has run.
        QVERIFY(kit::g_events.isEmpty());
        // The null check comes first because a name that is not registered need not have a class
        // to look into.
        const QMetaObject *screenClass = ui::ScreenRegistry::instance().screenClass(name);
        QVERIFY(!screenClass || !ui::isWritableProperty(*screenClass, property));
    }

    void windowKinds_data()
    {
        QTest::addColumn<ui::WindowKind>("kind");
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("tool");
        QTest::newRow("fixed") << ui::WindowKind::Fixed << true << true << false;
        QTest::newRow("no control box") << ui::WindowKind::FixedNoControlBox << true << false << false;
        QTest::newRow("untitled") << ui::WindowKind::FixedUntitled << false << false << false;
        QTest::newRow("tool window") << ui::WindowKind::ToolWindow << true << true << true;
        QTest::newRow("borderless") << ui::WindowKind::Borderless << false << false << true;
    }
    void windowKinds()
    {
        QFETCH(ui::WindowKind, kind);
        QFETCH(bool, title);
        QFETCH(bool, closeBox);
        QFETCH(bool, tool);
        ui::Screen screen(nullptr, kind);
        screen.resize(200, 100);
        const Qt::WindowFlags flags = screen.windowFlags();
        // The title hint alone is not enough, since a frameless window shows no title bar even
        // when the hint is set.
        QCOMPARE(flags.testFlag(Qt::WindowTitleHint) && !flags.testFlag(Qt::FramelessWindowHint), title);
        QCOMPARE(flags.testFlag(Qt::WindowCloseButtonHint), closeBox);
        // The window type is compared as a whole because Qt::Tool is built from bits that other
        // window types share.
        QCOMPARE(screen.windowType() == Qt::Tool, tool);
        QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));
        screen.show();
        // A fixed window keeps its size.
        QCOMPARE(screen.minimumSize(), screen.maximumSize());
        // Showing freezes the size given before it: smallest, largest and actual size are all 200
        // by 100.
        QCOMPARE(screen.size(), QSize(200, 100));
        screen.hide();
    }

    // hooks names the handlers to install, parted by commas, and handled is the log they write.
    // For "a1b2" with upper,nodigits, KeyPress sees 65, 49, 66, 50; it sets the digits 49 and 50
    // to 0, and AB is left.
    void typing_data()
    {
        QTest::addColumn<QString>("hooks");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("handled");
        QTest::newRow("upper case") << "upper" << "abc 1-z" << "ABC 1-Z" << QStringList();
        QTest::newRow("KeyPress sees the upper-cased key and swallows digits")
            << "upper,nodigits" << "a1b2" << "AB" << QStringList{"65", "49", "66", "50"};
        // The log holds the characters as typed, the box what the handler made of them: both 97s
        // become b, so abca ends as bbcb.
        QTest::newRow("KeyPress types another character") << "swap" << "abca" << "bbcb" << QStringList{"97", "98", "99", "97"};
        QTest::newRow("Enter goes to the Enter handler, not the default button")
            << "enter" << "ab\r" << "ab" << QStringList{"enter"};
        QTest::newRow("Enter is a KeyPress of 13 first") << "nodigits,enter" << "a\r" << "a" << QStringList{"97", "13", "enter"};
        // Setting the 13 to 0 in KeyPress uses Enter up, so the Enter handler is not called and
        // the default button is not pressed.
        QTest::newRow("a KeyPress of 0 leaves Enter to nobody") << "noenter,enter" << "a\r" << "a" << QStringList{"97", "13"};
        // KeyDown gets the code of the key, 65 for a, while KeyPress gets the typed character, 97.
        // The b, swallowed on the way down, leaves no 98 in the log.
        QTest::newRow("KeyDown swallows the key before KeyPress") << "nob,nodigits" << "abc" << "ac"
                                                                  << QStringList{"down 65", "97", "down 66", "down 67", "99"};
    }
    void typing()
    {
        QFETCH(QString, hooks);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QStringList, handled);
        auto *screen = qobject_cast<kit::frmKitProbe *>(ui::ScreenRegistry::instance().screen("frmKitProbe"));
        // The box lives on the stack as a child of the kept screen. It is destroyed when the test
        // returns, and Qt then takes it out of the screen's children.
        QLineEdit box(screen);
        QStringList seen;
        for (const QString &hook : hooks.split(QLatin1Char(','))) {
            // Each pass gets the same set of hooks, so the handlers named in one row add up.
            ui::TypingHooks &t = ui::typing(&box);
            if (hook == QLatin1String("upper"))
                t.upperCase();
            else if (hook == QLatin1String("nodigits"))
                t.onKeyPress([&](int &KeyAscii) {
                    seen << QString::number(KeyAscii);
                    if (QChar(KeyAscii).isDigit())
                        KeyAscii = 0;
                });
            else if (hook == QLatin1String("swap"))
                t.onKeyPress([&](int &KeyAscii) {
                    seen << QString::number(KeyAscii);
                    if (KeyAscii == 'a')
                        KeyAscii = 'b';
                });
            else if (hook == QLatin1String("noenter"))
                t.onKeyPress([&](int &KeyAscii) {
                    seen << QString::number(KeyAscii);
                    if (KeyAscii == ui::keys::Enter)
                        KeyAscii = 0;
                });
            else if (hook == QLatin1String("enter"))
                t.onEnter([&] { seen << QStringLiteral("enter"); });
            else if (hook == QLatin1String("nob"))
                t.onKeyDown([&](int &KeyCode, int) {
                    seen << QStringLiteral("down %1").arg(KeyCode);
                    // Compared with a capital B because key codes are the same for both cases.
                    if (KeyCode == 'B')
                        KeyCode = 0;
                });
        }
        QVERIFY(&ui::typing(&box) == &ui::typing(&box)); // one set of hooks per control
        showProbe({}, [&](kit::frmKitProbe *s) {
            box.setFocus();
            QTest::keyClicks(&box, typed);
            // Closing by Cancel means that an OK in the events could only have come from an Enter
            // that reached the default button.
            s->cmdCancel->click();
        });
        QCOMPARE(box.text(), text);
        QCOMPARE(seen, handled);
        // Enter reached no default button: the probe closed by its Cancel.
        QVERIFY(!kit::g_events.contains(QStringLiteral("OK")));
    }

    void selectAllOnFocus()
    {
        auto *screen = qobject_cast<kit::frmKitProbe *>(ui::ScreenRegistry::instance().screen("frmKitProbe"));
        ui::typing(screen->txtEntry).selectAllOnFocus();
        QString selected;
        showProbe({}, [&](kit::frmKitProbe *s) {
            // Focus changes reach the controls of the active window only, so the test waits for
            // that before it moves the focus.
            s->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(s, 30000));
            s->txtEntry->setText(QStringLiteral("C12345L"));
            // The focus is first moved away: setting it on a box that already has it would raise
            // no focus event, and nothing would be selected.
            s->cmdOK->setFocus();
            s->txtEntry->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(s->txtEntry->hasSelectedText());
            selected = s->txtEntry->selectedText();
            s->cmdOK->click();
        });
        QCOMPARE(selected, QStringLiteral("C12345L"));
    }

    // One pixel is 15 twips: 7 is 0.47 of a pixel and gives 0, 8 is 0.53 and gives 1, 23 is 1.53
    // and gives 2. Below zero the rounding is mirrored. Adding 7 and dividing would turn -8 into
    // 0, where -1 is expected.
    void twipsRoundToTheNearestPixel_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("7") << 7 << 0;
        QTest::newRow("8") << 8 << 1;
        QTest::newRow("15") << 15 << 1;
        QTest::newRow("22") << 22 << 1;
        QTest::newRow("23") << 23 << 2;
        QTest::newRow("4095") << 4095 << 273;
        QTest::newRow("10785") << 10785 << 719;
        QTest::newRow("-8") << -8 << -1;
        QTest::newRow("-7") << -7 << 0;
    }
    void twipsRoundToTheNearestPixel()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(ui::twipsToPixels(twips), pixels);
        // The rectangle rounds its position and its size in the same way, so the value under test
        // is used for both x and width.
        QCOMPARE(ui::twipsRect(twips, 0, twips, 15), QRect(pixels, 0, pixels, 1));
    }

    void databaseErrorsShowThePrefix()
    {
        // Prefix and error text are joined as they are, so the prefix has to bring its own colon
        // and blank.
        ui::showDbError(db::DbError(QStringLiteral("Invalid object name 'tbLabSlip'.")),
                        QStringLiteral("Unable to save the laboratory user: "), QStringLiteral("Save Error"));
        QCOMPARE(m_messages->last(), QStringLiteral("Unable to save the laboratory user: Invalid object name 'tbLabSlip'."));
        QCOMPARE(m_messages->shown.last().title, QStringLiteral("Save Error"));
        QCOMPARE(m_messages->shown.last().icon, ui::Icon::Critical);

        bool after = false;
        // tryDb catches the DbError, shows it under the given prefix and returns false. The
        // exception does not reach the caller, which has to look at the result.
        QVERIFY(!ui::tryDb(QStringLiteral("The census cannot be prepared: "), QStringLiteral("In-Patient Census"), [&] {
            throw db::DbError(QStringLiteral("timeout"));
            after = true;
        }));
        QVERIFY(!after);
        QCOMPARE(m_messages->last(), QStringLiteral("The census cannot be prepared: timeout"));
        // A step that succeeds returns true and shows nothing, so the count below stays at the two
        // messages from before.
        QVERIFY(ui::tryDb(QString(), QString(), [] {}));
        QCOMPARE(m_messages->shown.size(), 2);
    }
};

LAB_TEST_MAIN(tst_ScreenKit)
#include "tst_screenkit.moc"
