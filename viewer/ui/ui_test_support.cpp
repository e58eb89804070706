#include "viewer/ui/ui_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "viewer/ui/tmain.h"

namespace orvex::viewer::test {

QByteArray Cp866(const QString& text) {
  QByteArray bytes;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
      bytes.append(static_cast<char>(u));
    } else if (u >= 0x0410 && u <= 0x043F) {  // А..п
      bytes.append(static_cast<char>(0x80 + (u - 0x0410)));
    } else if (u >= 0x0440 && u <= 0x044F) {  // р..я
      bytes.append(static_cast<char>(0xE0 + (u - 0x0440)));
    } else if (u == 0x0401) {
      bytes.append(static_cast<char>(0xF0));
    } else if (u == 0x0451) {
      bytes.append(static_cast<char>(0xF1));
    } else {
      bytes.append('?');
    }
  }
  return bytes;
}

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  file.write(bytes);
}

}  // namespace

TFixture::TFixture(const QString& folder)
    : dir_(folder.isEmpty() ? QTemporaryDir() : QTemporaryDir(QDir::temp().filePath(folder))),
      previous_(QDir::currentPath()) {
  QDir::setCurrent(dir_.path());
}

TFixture::~TFixture() {
  QDir::setCurrent(previous_);
}

void TFixture::WriteControl(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += Cp866(line) + "\r\n";
  WriteBytes(Path(QStringLiteral("orvex.ctl")), bytes);
}

void TFixture::WriteChannels(const QStringList& channelLines) {
  QStringList lines{QStringLiteral("; fixture"), QStringLiteral("TARGET \"%1\"").arg(StoreDir())};
  lines += channelLines;
  WriteControl(lines);
}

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
  WriteBytes(path, Cp866(lines.join(QStringLiteral("\r\n"))));
  // Stamped as the extractor does: with its posting's date, a few days before its own.
  QFile file(path);
  QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(path));
  const QDate date(FixedNow().date().year(), month, day);
  QVERIFY(file.setFileTime(QDateTime(date.addDays(-3), QTime(12, 0)),
                           QFileDevice::FileModificationTime));
}

void TFixture::WriteIni(const QString& text) {
  WriteBytes(Path(QStringLiteral("orvexv.ini")), text.toLatin1());
}

bool TFixture::IniExists() const {
  return QFile::exists(Path(QStringLiteral("orvexv.ini")));
}

QStringList TFixture::IniLines() const {
  QFile file(Path(QStringLiteral("orvexv.ini")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines;
  for (QByteArray line : file.readAll().split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    lines += QString::fromLatin1(line);
  }
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QDateTime FixedNow() {
  return QDateTime(QDate(2026, 7, 2), QTime(21, 30));
}

std::unique_ptr<TMain> MakeMain(bool trayAvailable, QDateTime now) {
  TMain::TOptions options;
  options.Clock = [now] { return now; };
  options.TrayAvailable = [trayAvailable] { return trayAvailable; };
  return std::make_unique<TMain>(std::move(options));
}

TModalAnswerer::TModalAnswerer(int watchdogMs) : watchdogTicks_(watchdogMs / 20) {
  poll_.setInterval(20);
  connect(&poll_, &QTimer::timeout, this, &TModalAnswerer::Poll);
  poll_.start();
}

void TModalAnswerer::Then(TAnswer answer) {
  answers_.push_back(std::move(answer));
}

void TModalAnswerer::ThenOk() {
  Then([](QWidget* widget) {
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
      box->button(QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(widget)) {
      dialog->accept();
    }
  });
}

void TModalAnswerer::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return;
  // A mark on the widget itself: a new box may reuse the address of the one before.
  const char* const kAnswered = "orvexAnswered";
  if (modal->property(kAnswered).toBool()) {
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
  Seen.push_back(seen);
  if (answers_.empty()) {
    Failures += QStringLiteral("unexpected: ") + seen.Caption + QStringLiteral(" / ") + seen.Text;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    return;
  }
  TAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  answer(modal);
}

void TGuardedTest::init() {
  answerer_ = std::make_unique<TModalAnswerer>();
}

void TGuardedTest::cleanup() {
  QVERIFY2(answerer_->Failures.isEmpty(), qPrintable(answerer_->Failures.join(" | ")));
  QCOMPARE(answerer_->Pending(), 0u);
  answerer_.reset();
}

}  // namespace orvex::viewer::test
