/*
 * Checks behaviour shared by the application's windows: which button Enter presses, what window
 * titles show, how a pinned window returns to its place, and what is said about a screen the build
 * lacks. The Enter tests each build a ButtonDialog, put the focus somewhere, send keys and read
 * the click counts from its spies. The other tests call the ui functions directly; those that
 * change application-wide state, the application name and the message service, set it back before
 * they compare.
 */
#include "platform/ui/conventions.h"
#include "platform/ui/messages.h"
#include "platform/ui/screenhost.h"
#include "tests/support/modal.h"
#include "tests/support/testmain.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A dialog as the screens build them: a default button and buttons that do
// not press themselves on Enter.
struct ButtonDialog {
    // Declared first because the buttons are its children and the spies watch them: members are
    // built top down and destroyed bottom up, so the spies go before the dialog deletes its
    // buttons.
    QDialog dialog;
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QPushButton *save = new QPushButton(QStringLiteral("Save"), &dialog);
    QToolButton *tool = new QToolButton(&dialog);
    QSignalSpy okClicked{ok, &QPushButton::clicked};
    QSignalSpy saveClicked{save, &QPushButton::clicked};
    QSignalSpy toolClicked{tool, &QToolButton::clicked};
    QSignalSpy accepted{&dialog, &QDialog::accepted};

    ButtonDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(ok);
        layout->addWidget(save);
        layout->addWidget(tool);
        ok->setDefault(true);
        // A push button in a dialog is auto-default unless told otherwise and would become the
        // default itself on getting the focus; with this off, OK stays the default while Save has
        // the focus.
        save->setAutoDefault(false);
        tool->setFocusPolicy(Qt::StrongFocus);
        // accept() hides the dialog, so a dialog still visible after Enter also shows that OK was
        // not pressed.
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        [[maybe_unused]] const bool active = testsupport::showActive(&dialog);
    }
};

} // namespace

class tst_Conventions : public QObject {
    Q_OBJECT

private slots:
    void enterPressesTheFocusedButtonOnly_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("toolButton");
        QTest::newRow("Enter on a push button") << int(Qt::Key_Return) << false;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false;
        QTest::newRow("Enter on a tool button") << int(Qt::Key_Return) << true;
    }
    void enterPressesTheFocusedButtonOnly()
    {
        QFETCH(int, key);
        QFETCH(bool, toolButton);
        ButtonDialog d;
        QWidget *focused = toolButton ? static_cast<QWidget *>(d.tool) : d.save;
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(d.saveClicked.size(), toolButton ? 0 : 1);
        QCOMPARE(d.toolClicked.size(), toolButton ? 1 : 0);
        // The default button stays where it was.
        QCOMPARE(d.okClicked.size(), 0);
        QVERIFY(d.dialog.isVisible());
    }

    // One press, two auto-repeats and one release must add up to a single click; counting only
    // after the release catches a click made on either edge of the key.
    void aHeldEnterPressesOnce()
    {
        ButtonDialog d;
        d.save->setFocus();
        QTest::keyPress(d.save, Qt::Key_Return);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(d.save, &repeat);
        QApplication::sendEvent(d.save, &repeat);
        QTest::keyRelease(d.save, Qt::Key_Return);
        QCOMPARE(d.saveClicked.size(), 1);
        QCOMPARE(d.okClicked.size(), 0);
    }

    void enterElsewhereStillPressesTheDefaultButton()
    {
        ButtonDialog d;
        d.dialog.setFocus();
        QTest::keyClick(&d.dialog, Qt::Key_Return);
        QCOMPARE(d.okClicked.size(), 1);
        QCOMPARE(d.accepted.size(), 1);
    }

    void titlesGetNothingAppended()
    {
        // The window system appends a display name to every title once one
        // is set; unset, the display name follows the application's name.
        ui::prepareApplication(*qApp);
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        const QString shown = QGuiApplication::applicationDisplayName();
        // The name is put back before the comparison, because QCOMPARE leaves the function on a
        // mismatch and later tests would run under "probe".
        QCoreApplication::setApplicationName(name);
        QCOMPARE(shown, QStringLiteral("probe"));
    }

    void aPinnedWindowStaysWhereItWasShown()
    {
        QDialog window(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        window.setFixedSize(300, 200);
        window.move(200, 150);
        ui::keepInPlace(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
        const QPoint place = window.pos();
        // Where a drag of the title bar would take it.
        window.move(place + QPoint(120, 80));
        // The move takes effect at first; the return comes later, while QTRY_COMPARE keeps the
        // event loop running until the place matches or time runs out.
        QCOMPARE(window.pos(), place + QPoint(120, 80));
        QTRY_COMPARE(window.pos(), place);
        window.setWindowState(Qt::WindowMinimized);
        QTRY_COMPARE(window.windowState(), Qt::WindowNoState);
        window.setWindowState(Qt::WindowMaximized);
        QTRY_COMPARE(window.windowState(), Qt::WindowNoState);
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), QSize(300, 200));
    }

    void aScreenNotInTheBuildIsNamedByItsCaption()
    {
        // Captured: the real message service would open a box.
        struct Recorder : ui::MessageService {
            QStringList texts;
            ui::Answer show(const ui::Message &m) override
            {
                texts << m.text;
                return ui::Answer::Ok;
            }
        } recorder;
        ui::setMessageService(&recorder);
        // With a caption the text names the screen by it, the mnemonic "&" dropped; showModal()
        // below gets no caption, so its text falls back to "This screen".
        QVERIFY(!ui::inBuild(QStringLiteral("frmNoSuchScreen"), QStringLiteral("Charge Slip &Duplicate")));
        QVERIFY(!ui::screens().showModal(QStringLiteral("frmNoSuchScreen")).opened);
        // The recorder is a local, so the service must stop pointing at it before the function
        // ends.
        ui::setMessageService(nullptr);
        QCOMPARE(recorder.texts,
                 (QStringList{QStringLiteral("\"Charge Slip Duplicate\" is not part of this build of the laboratory system."),
                              QStringLiteral("This screen is not part of this build of the laboratory system.")}));
    }
};

LAB_TEST_MAIN(tst_Conventions)
#include "tst_conventions.moc"
