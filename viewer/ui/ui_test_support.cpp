/*
 * Gives the viewer's window tests a scratch folder as the current folder, a main window with a
 * fixed clock, and automatic answers to modal windows. The files are written as bytes in the
 * encodings the tests need, code page 866 for control and topic files and Latin-1 for the
 * settings. A modal dialog holds up the test that opened it, so the answers come from a timer that
 * runs in the dialog's own event loop. The guarded test base creates answerer and fixture for each
 * test, and fails the test on an unexpected window or an answer left over.
 */
#include "viewer/ui/ui_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "common/cp866.h"
#include "viewer/ui/tmain.h"

namespace orvex::viewer::test {

namespace {

// Paths between Qt and the file system's own bytes.
std::string Native(const QString& path) {
  // File names take the file system's encoding, the contents of the files another one, so the two
  // conversions must not be mixed.
  return QFile::encodeName(path).toStdString();
}

QString FromNative(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

QByteArray Cp866Bytes(const QString& text) {
  return QByteArray::fromStdString(Cp866(text.toStdString()));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  // On failure the macro marks the test as failed but returns from this helper only; the test
  // itself runs on.
  QVERIFY2(testutil::WriteFile(Native(path), bytes.toStdString()), qPrintable(path));
}

}  // namespace

TFixture::TFixture(std::string_view folder)
    : dir_(folder), store_("store"), previous_(QDir::currentPath()) {
  // previous_ has been read in the initialiser list, before this change, so the destructor can go
  // back to it.
  QDir::setCurrent(FromNative(dir_.Str()));
}

TFixture::~TFixture() {
  // Runs before the members are destroyed, so the process has left the scratch folder by then.
  // Nested fixtures must end in reverse order to restore the right folder.
  QDir::setCurrent(previous_);
}

QString PathIn(const testutil::ScratchDir& dir, const QString& name) {
  return FromNative(dir / Native(name));
}

QString TFixture::Path(const QString& name) const {
  return PathIn(dir_, name);
}

QString TFixture::StoreDir() const {
  return FromNative(store_.Str());
}

void TFixture::WriteControl(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += Cp866Bytes(line) + "\r\n";
  WriteBytes(Path(QStringLiteral("orvex.ctl")), bytes);
}

void TFixture::WriteChannels(const QStringList& channelLines) {
  QStringList lines{QStringLiteral("; fixture"), QStringLiteral("TARGET \"%1\"").arg(StoreDir())};
  lines += channelLines;
  WriteControl(lines);
}

// Month and day are padded to two digits in the path: 7, 2 and "ort" give 07/02.ort in the store.
// Entries follow the heading, a rule and an empty line, each as time, space, title; the last line
// gets no line end.
void TFixture::WriteTopic(int month, int day, const QString& id,
                          const std::vector<std::pair<QString, QString>>& entries) {
  QStringList lines{QStringLiteral("Четверг, %1 июля  %2").arg(day).arg(id),
                    QStringLiteral("----------------------------------------"), QString()};
  for (const auto& [time, title] : entries) lines += time + QLatin1Char(' ') + title;
  const QString path = QStringLiteral("%1/%2/%3.%4")
                           .arg(StoreDir())
                           .arg(month, 2, 10, QLatin1Char('0'))
                           .arg(day, 2, 10, QLatin1Char('0'))
                           .arg(id);
  WriteBytes(path, Cp866Bytes(lines.join(QStringLiteral("\r\n"))));
  // Stamped as the extractor does: with its posting's date, a few days before its own.
  const QDate date(FixedNow().date().year(), month, day);
  // With the fixed clock's year, a topic for 2 July 2026 is stamped 29 June 2026, 12:00 local
  // time.
  testutil::SetModifiedSeconds(Native(path),
                               QDateTime(date.addDays(-3), QTime(12, 0)).toSecsSinceEpoch());
}

void TFixture::WriteIni(const QString& text) {
  // Characters outside Latin-1 would be lost here. Line ends are written as the caller gives them.
  WriteBytes(Path(QStringLiteral("orvexv.ini")), text.toLatin1());
}

bool TFixture::IniExists() const {
  return QFile::exists(Path(QStringLiteral("orvexv.ini")));
}

// Each byte becomes one character, so text in another code page is not decoded. "a\r\nb\r\n"
// splits into "a", "b" and an empty piece; empty lines at the end are dropped, those in between
// stay.
QStringList TFixture::IniLines() const {
  const QByteArray bytes =
      QByteArray::fromStdString(testutil::ReadFile(Native(Path(QStringLiteral("orvexv.ini")))));
  QStringList lines;
  for (QByteArray line : bytes.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    lines += QString::fromLatin1(line);
  }
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// A Thursday, which fits the weekday that WriteTopic puts in its heading for the 2nd.
QDateTime FixedNow() {
  return QDateTime(QDate(2026, 7, 2), QTime(21, 30));
}

std::unique_ptr<TMain> MakeMain(bool trayAvailable, QDateTime now) {
  TMain::TOptions options;
  // The time is captured by value, so the viewer's clock stands still for its whole life.
  options.Clock = [now] { return now; };
  options.TrayAvailable = [trayAvailable] { return trayAvailable; };
  return std::make_unique<TMain>(std::move(options));
}

bool ShowWithTray(TMain& main) {
  main.show();
  // Looks the icon up again on each pass, as it may not exist yet; the result is false if it is
  // not visible before the wait runs out.
  return QTest::qWaitFor([&main] {
    const auto* tray = main.findChild<QSystemTrayIcon*>(QStringLiteral("Trayer"));
    return tray != nullptr && tray->isVisible();
  });
}

// The limit is kept in polls of 20 ms: 5000 ms would make 250 polls.
TModalAnswerer::TModalAnswerer(int watchdogMs) : watchdogTicks_(watchdogMs / 20) {
  poll_.setInterval(20);
  connect(&poll_, &QTimer::timeout, this, &TModalAnswerer::Poll);
  poll_.start();
}

void TModalAnswerer::Then(TAnswer answer) {
  answers_.push_back(std::move(answer));
}

// Suits a message box with an Ok button as well as any other dialog, which is accepted directly.
void TModalAnswerer::ThenOk() {
  Then([](QWidget* widget) {
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
      box->button(QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(widget)) {
      dialog->accept();
    }
  });
}

// Answers each modal window once and takes the answers in the order they were queued. A window
// already answered is only counted, and rejected once it has stayed open for more polls than the
// limit.
void TModalAnswerer::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return;
  // A mark on the widget itself: a new box may reuse the address of the one before.
  const char* const kAnswered = "orvexAnswered";
  if (modal->property(kAnswered).toBool()) {
    // A property not yet set reads as 0, so the first poll after the answer counts as 1.
    const int ticks = modal->property("orvexTicks").toInt() + 1;
    modal->setProperty("orvexTicks", ticks);
    if (ticks > watchdogTicks_) {
      Failures += QStringLiteral("left open: ") + modal->windowTitle();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
    return;
  }
  modal->setProperty(kAnswered, true);
  TSeen seen{modal->windowTitle(), {}};
  if (auto* box = qobject_cast<QMessageBox*>(modal)) seen.Text = box->text();
  // Noted before the answer runs, since the answer may close the window.
  Seen.push_back(seen);
  if (answers_.empty()) {
    Failures += QStringLiteral("unexpected: ") + seen.Caption + QStringLiteral(" / ") + seen.Text;
    // Closed all the same, so that the call which opened it returns and the test can fail instead
    // of hanging.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    return;
  }
  // Taken off the queue before it runs, so an answer may queue further ones.
  TAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  answer(modal);
}

void TGuardedTest::init() {
  answerer_ = std::make_unique<TModalAnswerer>();
  fixture_ = std::make_unique<TFixture>();
}

void TGuardedTest::cleanup() {
  // Goes before the checks, which return at once on failure: the current folder is restored in
  // either case.
  fixture_.reset();
  QVERIFY2(answerer_->Failures.isEmpty(), qPrintable(answerer_->Failures.join(" | ")));
  // An answer still waiting means that a window the test expected never opened.
  QCOMPARE(answerer_->Pending(), 0u);
  answerer_.reset();
}

void TRuntimeDirTest::init() {
  runtime_ = std::make_unique<testutil::ScratchDir>("runtime");
  // Holds for the whole process, so it must be set before the code under test reads it.
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime_->Str()));
}

void TRuntimeDirTest::cleanup() {
  runtime_.reset();
}

}  // namespace orvex::viewer::test
