// Fixtures for the widget tests: a programme store and control file on disk, a fixed
// clock, and an answerer for modal dialogs and message boxes.
#pragma once

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/testing/testutil.h"

namespace orvex::viewer {
class TMain;
}

namespace orvex::viewer::test {

// `name` below a scratch folder, as Qt writes paths.
QString PathIn(const testutil::ScratchDir& dir, const QString& name);

// A scratch folder that is the current directory while the object lives, holding
// orvex.ctl and, once written, orvexv.ini; the store has a scratch folder of its own.
class TFixture {
 public:
  // folder: the name the current directory's folder is made from (the store's name is
  // plain, so that the control file can hold it).
  explicit TFixture(std::string_view folder = "orvexv");
  ~TFixture();
  TFixture(const TFixture&) = delete;
  TFixture& operator=(const TFixture&) = delete;

  QString Path(const QString& name) const;
  QString StoreDir() const;

  // orvex.ctl from lines given in Unicode; TARGET names the store.
  void WriteControl(const QStringList& lines);
  // The usual control file: TARGET and the channels given as CHANNEL lines.
  void WriteChannels(const QStringList& channelLines);
  // A topic: header, dashes, empty line, "HH.MM title" entries, CR LF, none after the last;
  // for that day in the year of FixedNow, modified three days before it.
  void WriteTopic(int month, int day, const QString& id,
                  const std::vector<std::pair<QString, QString>>& entries);
  void WriteIni(const QString& text);
  // orvexv.ini's lines without their line ends; empty when the file does not exist.
  QStringList IniLines() const;
  bool IniExists() const;

 private:
  testutil::ScratchDir dir_;
  testutil::ScratchDir store_;
  QString previous_;
};

// The component of root named `name`, found by its object name; a missing one (or one of
// another type) throws, which fails the running test.
template <typename T>
T& Find(const QObject& root, const char* name) {
  T* found = root.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) throw std::logic_error(std::string("no component named ") + name);
  return *found;
}

// The user picks item `index` of a list, as a click on it would.
inline void Choose(QComboBox& box, int index) {
  box.setCurrentIndex(index);
  emit box.activated(index);
}

// One tick of a timer, as its time-out would give it.
inline void Tick(QTimer& timer) {
  if (!QMetaObject::invokeMethod(&timer, "timeout", Qt::DirectConnection))
    throw std::logic_error("the timer did not tick");
}

// 2 July 2026 (a Thursday), 21:30.
QDateTime FixedNow();

// A main window over the fixture with a fixed clock; trayAvailable tells whether a
// notification area is there.
std::unique_ptr<TMain> MakeMain(bool trayAvailable = true, QDateTime now = FixedNow());

// Shows a started main window and waits for its tray icon, which comes after the window's
// first paint; false when none came.
bool ShowWithTray(TMain& main);

// Answers each modal widget that appears, in turn, with the next queued answer, and
// remembers its caption and text. A modal widget left open past the watchdog, or one
// with no answer queued, is rejected and recorded as a failure, so a broken test fails
// instead of hanging.
class TModalAnswerer : public QObject {
  Q_OBJECT
 public:
  using TAnswer = std::function<void(QWidget*)>;
  explicit TModalAnswerer(int watchdogMs = 10000);

  void Then(TAnswer answer);
  void ThenOk();  // presses OK or accepts

  struct TSeen {
    QString Caption;
    QString Text;
  };
  std::vector<TSeen> Seen;
  QStringList Failures;
  std::size_t Pending() const { return answers_.size(); }

 private:
  void Poll();

  std::deque<TAnswer> answers_;
  QTimer poll_;
  int watchdogTicks_;
};

// A test class whose every test runs with a modal answerer (a stray dialog fails the test
// instead of hanging it, and an answer left unused fails it too) in a fresh fixture
// folder. A class that shares more set-up has an init() of its own that calls this one.
class TGuardedTest : public QObject {
  Q_OBJECT

 protected:
  TModalAnswerer& Answerer() { return *answerer_; }
  TFixture& Fixture() { return *fixture_; }

 protected slots:
  void init();
  void cleanup();

 private:
  std::unique_ptr<TModalAnswerer> answerer_;
  std::unique_ptr<TFixture> fixture_;
};

// A test class whose every test has a runtime folder of its own (XDG_RUNTIME_DIR), where
// the single-instance socket lies.
class TRuntimeDirTest : public QObject {
  Q_OBJECT

 protected:
  const testutil::ScratchDir& Runtime() const { return *runtime_; }

 protected slots:
  void init();
  void cleanup();

 private:
  std::unique_ptr<testutil::ScratchDir> runtime_;
};

}  // namespace orvex::viewer::test
