/*
 * Shows a small topmost warning that sounds once a second until it is dismissed. The constructor
 * builds a noise file, or reuses the one already made, and starts the timer that replays it.
 * warn() is the way in: it finds or creates the registered window, sets its text and, for a modal
 * call, blocks in a local event loop. Dismissal silences and hides the window, emits Closed to end
 * that loop, and unloads the window afterwards.
 */
#include "library/Frm_bk_Repeat.h"

#include "controls/GlossButton.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/TopMost.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

REGISTER_WINDOW(Frm_bk_Repeat);

namespace {

// Shared by successive windows; counts timer ticks, even when no sound could be loaded.
int started = 0;

// The program's own warning sound: a short burst of noise falling away under
// a low thud, made once per run as a wave file in the temporary folder.
QString warningSoundFile()
{
    // Set only after the file is written, so a failed open is tried again by the next window.
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString file = QDir::temp().filePath(QStringLiteral("tamrel-warning-%1.wav").arg(QCoreApplication::applicationPid()));
    const int rate = 22050;
    // Multiplying first keeps the integer division exact: 22050 * 7 / 10 gives 15435 samples, 0.7
    // s, which ends before the next one-second tick.
    const int samples = rate * 7 / 10;
    QByteArray pcm;
    pcm.reserve(samples * 2);
    // The shifts below would keep a zero seed at zero forever; a fixed non-zero one gives the same
    // noise every run.
    quint32 seed = 0x2545F491u;
    double low = 0;
    for (int i = 0; i < samples; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const double noise = (double(seed & 0xFFFF) / 32768.0) - 1.0;
        low += (noise - low) * 0.08;  // a soft low-pass: a rumble rather than a hiss
        const double t = double(i) / rate;
        // The phase is quadratic in t, so the pitch is 70 - 60t: it slides from 70 Hz to about 28
        // Hz at the end.
        const double thud = std::sin(2 * M_PI * (70 - 30 * t) * t);
        const double v = (0.75 * low * 3 + 0.35 * thud) * std::exp(-4.5 * t);
        // Clamped before scaling, so the cast to 16 bits cannot overflow.
        const qint16 s = qint16(qBound(-1.0, v, 1.0) * 30000);
        pcm.append(char(s & 0xFF));
        pcm.append(char((s >> 8) & 0xFF));
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    QDataStream d(&out);
    d.setByteOrder(QDataStream::LittleEndian);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes plus 30870 of samples gives
    // 30906.
    d << quint32(36 + pcm.size());
    out.write("WAVEfmt ", 8);
    d << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.write("data", 4);
    d << quint32(pcm.size());
    out.write(pcm);
    out.close();
    path = file;
    return path;
}

}  // namespace

Frm_bk_Repeat::Frm_bk_Repeat() : ShopWindow(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("警告:國際書碼引用狀況提示"));
    QFont f(QStringLiteral("新細明體"));
    f.setPointSize(12);
    setFont(f);
    auto *row = new QHBoxLayout(this);
    LabRepeat = new QLabel(QStringLiteral("書碼："), this);
    LabRepeat->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold"));
    CMDBut = new GlossButton(QStringLiteral("Esc 離開"), this);
    CMDBut->setFixedSize(96, 32);
    row->addWidget(LabRepeat, 1);
    row->addWidget(CMDBut);
    setFixedSize(qMax(413, sizeHint().width()), 51);  // 6195 x 765 twips

    MMC1 = new QSoundEffect(this);
    const QString sound = warningSoundFile();
    if (!sound.isEmpty())
        MMC1->setSource(QUrl::fromLocalFile(sound));
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Frm_bk_Repeat::Timer1_Timer);
    connect(CMDBut, &GlossButton::Click, this, &Frm_bk_Repeat::CMDBut_Click);
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        CMDBut_Click();
        return true;
    });
    publicMod::CenterForm(this, 0, -500);
    hourMod::SetTopMost(this, true);
    Timer1->start();
}

Frm_bk_Repeat::~Frm_bk_Repeat() = default;

void Frm_bk_Repeat::Timer1_Timer()
{
    // From the beginning every second; a station without sound stays silent.
    ++started;
    MMC1->stop();
    MMC1->play();
}

void Frm_bk_Repeat::CMDBut_Click()
{
    // Gone at once for the operator; unloaded once the click has returned.
    hourMod::SetTopMost(this, false);
    Timer1->stop();
    MMC1->stop();
    hide();
    emit Closed();
    // Deferred because unloading inside the button's own signal could destroy objects still in
    // use.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}

void Frm_bk_Repeat::closeEvent(QCloseEvent *e)
{
    Timer1->stop();
    MMC1->stop();
    ShopWindow::closeEvent(e);
}

void Frm_bk_Repeat::warn(const QString &text, bool modal)
{
    const QString name = QStringLiteral("Frm_bk_Repeat");
    // One closed but not yet unloaded goes now; the warning gets a fresh one.
    if (QWidget *old = WindowRegistry::find(name); old && !old->isVisible())
        WindowRegistry::unload(old);
    // Read before window() is called, which may create the window.
    const bool open = WindowRegistry::isLoaded(name) && WindowRegistry::find(name)->isVisible();
    QPointer<Frm_bk_Repeat> w = WindowRegistry::window<Frm_bk_Repeat>(name);
    if (!w)
        return;
    w->LabRepeat->setText(text);
    // A warning already on screen just takes the new text, so no second wait is nested.
    if (open || !modal) {
        w->show();
        w->raise();
        return;
    }
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop wait;
    QObject::connect(w.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
    QObject::connect(w.data(), &Frm_bk_Repeat::Closed, &wait, &QEventLoop::quit);
    w->show();
    w->raise();
    w->activateWindow();
    // A quit sent before exec() has no effect, so a window already gone or hidden must not be
    // waited for.
    if (w && w->isVisible())
        wait.exec();
}

int Frm_bk_Repeat::soundsStarted()
{
    return started;
}
