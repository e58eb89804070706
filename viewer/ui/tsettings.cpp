/*
 * Lays out the settings dialog at fixed positions, fills it from the session's settings and writes
 * them back on request. The constructor builds the widgets first and fills them second, so the
 * signals are already connected while the values go in. Filling and saving both pass through
 * core::TSettingsForm, which the main window's session reads and writes. OK and Cancel just end
 * the dialog; saving is a separate call for the caller to make. What the session returns from a
 * save decides which parts of the main window change at once and whether the restart message
 * appears.
 */
#include "viewer/ui/tsettings.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStyle>

#include <initializer_list>
#include <utility>

#include "viewer/core/reminder_session.h"
#include "viewer/core/window_texts.h"
#include "viewer/ui/tmain.h"

namespace orvex::viewer {

namespace {

// The position is relative to the group box. Tops 20 apart leave 3 pixels between boxes of height
// 17, and the last one, at 80, ends at 97 inside the frame's 111.
void Option(QCheckBox& box, const std::string& hint, int top) {
  box.setGeometry(10, top, 141, 17);
  box.setToolTip(Shown(hint));
}

const core::TWindowTexts& Texts() {
  return core::WindowTexts();
}

}  // namespace

// Each frame is declared before the widgets it parents, so those are destroyed first and the frame
// finds no member left to delete.
TSettings::TSettings(TMain& main, bool askPath)
    : QDialog(nullptr),
      Frame1(Shown(Texts().StartChannelFrame), this),
      DefaultChannel(&Frame1),
      Frame2(Shown(Texts().OptionsFrame), this),
      StartMinimized(Shown(Texts().StartMinimized), &Frame2),
      StartRolled(Shown(Texts().StartRolled), &Frame2),
      EnableInformer(Shown(Texts().EnableInformer), &Frame2),
      OneChannelWhileRoll(Shown(Texts().OneChannelWhileRoll), &Frame2),
      Label1(Shown(Texts().ControlFileLabel), this),
      Orvexctl(this),
      BrowseButton(this),
      ReminderLeadLabel(Shown(Texts().ReminderLeadLabel), this),
      ReminderLead(this),
      OkButton(Shown(Texts().Ok), this),
      CancelButton(Shown(Texts().Cancel), this),
      main_(main) {
  BuildForm();
  FormCreate();
  if (askPath) {
    // Only the path can be set before a control file has been read.
    Frame1.setEnabled(false);
    // Disabling a group box disables what is in it, so the two frames cover the channel list and
    // the four check boxes.
    Frame2.setEnabled(false);
    ReminderLead.setEnabled(false);
    // The field shrinks from 161 to 135 and ends at 385; the button fills 390 to 411, where the
    // full-width field ended.
    Orvexctl.setGeometry(250, 140, 135, 21);
    BrowseButton.setGeometry(390, 140, 21, 21);
    BrowseButton.show();
    Orvexctl.setFocus();
  }
}

std::string TSettings::ControlFile() const {
  return Bytes(Orvexctl.text());
}

void TSettings::BrowseButtonClick() {
  const QString chosen = QFileDialog::getOpenFileName(this, Label1.text(), Orvexctl.text());
  // A cancelled file dialog returns an empty string and the field stays as it was. A path that
  // differs from the field's text goes through textChanged and so counts as an edit.
  if (!chosen.isEmpty()) Orvexctl.setText(QDir::toNativeSeparators(chosen));
}

// Has to run before FormCreate, which relies on the spin box's range and on the connections made
// here.
void TSettings::BuildForm() {
  // The tests find the components by these names.
  const std::initializer_list<std::pair<QObject*, const char*>> components{
      {&Frame1, "Frame1"},
      {&DefaultChannel, "DefaultChannel"},
      {&Frame2, "Frame2"},
      {&StartMinimized, "StartMinimized"},
      {&StartRolled, "StartRolled"},
      {&EnableInformer, "EnableInformer"},
      {&OneChannelWhileRoll, "OneChannelWhileRoll"},
      {&Label1, "Label1"},
      {&Orvexctl, "Orvexctl"},
      {&OkButton, "OkButton"},
      {&BrowseButton, "BrowseButton"},
      {&CancelButton, "CancelButton"},
      {&ReminderLeadLabel, "ReminderLeadLabel"},
      {&ReminderLead, "ReminderLead"}};
  for (const auto& [component, name] : components)
    component->setObjectName(QString::fromLatin1(name));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(Shown(Texts().SettingsCaption));
  // Set before Label1 is sized further down, since that size is measured in the font the label
  // inherits from the dialog.
  setFont(main_.font());
  // The widgets sit at absolute positions without a layout, so they would not follow a resize.
  setFixedSize(420, core::kSettingsClientHeightWithLead);
  move(216, 176);

  Frame1.setGeometry(10, 10, 231, 191);
  DefaultChannel.setGeometry(10, 20, 211, 161);
  DefaultChannel.setSelectionMode(QAbstractItemView::SingleSelection);
  Frame2.setGeometry(250, 10, 161, 111);
  Option(StartMinimized, Texts().StartMinimizedHint, 20);
  Option(StartRolled, Texts().StartRolledHint, 40);
  Option(EnableInformer, Texts().EnableInformerHint, 60);
  Option(OneChannelWhileRoll, Texts().OneChannelWhileRollHint, 80);
  Label1.setGeometry(250, 126, 107, 13);
  Label1.adjustSize();  // sized to its caption, whatever the face
  Label1.setAttribute(Qt::WA_TranslucentBackground);
  Orvexctl.setGeometry(250, 140, 161, 21);
  OkButton.setGeometry(250, 180, 71, 25);
  OkButton.setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  OkButton.setDefault(true);
  CancelButton.setGeometry(340, 180, 71, 25);
  CancelButton.setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

  const auto place = [](QWidget& widget, const core::TPlace& at) {
    widget.setGeometry(at.Left, at.Top, at.Width, at.Height);
  };
  place(ReminderLeadLabel, core::kReminderLeadLabelPlace);
  place(ReminderLead, core::kReminderLeadPlace);
  ReminderLeadLabel.setBuddy(&ReminderLead);
  // The range comes before the value: a spin box cuts a value to the range it has at that moment.
  ReminderLead.setRange(0, core::kMaxReminderLead);
  ReminderLead.setToolTip(Shown(Texts().ReminderLeadHint));
  ReminderLeadLabel.setToolTip(ReminderLead.toolTip());

  QWidget* order[] = {&DefaultChannel,      &StartMinimized, &StartRolled,  &EnableInformer,
                      &OneChannelWhileRoll, &Orvexctl,       &ReminderLead, &OkButton,
                      &CancelButton};
  // Links neighbours pair by pair, nine widgets by eight calls, so the order of the array is the
  // order of the Tab key.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(&OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(&CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Connected before the dialog is filled, so filling the field sets the edit mark too; FormCreate
  // clears it at its end.
  connect(&Orvexctl, &QLineEdit::textChanged, this, [this] { OrvexctlChange(); });
  BrowseButton.setText(QStringLiteral("..."));
  BrowseButton.hide();
  connect(&BrowseButton, &QToolButton::clicked, this, [this] { BrowseButtonClick(); });
}

// The channels go in before the row is chosen, as a row can be made current only once it exists.
void TSettings::FormCreate() {
  core::TViewerSession& session = main_.Session();
  DefaultChannel.addItems(ChannelTitles(session.Channels()));
  const core::TSettingsForm form = session.ReadSettingsForm();
  // A negative index stands for no channel: both the current row and the selection are cleared,
  // and SaveSettings turns that back into -1.
  if (form.DefaultChannel >= 0) {
    DefaultChannel.setCurrentRow(form.DefaultChannel);
  } else {
    DefaultChannel.setCurrentRow(-1);
    DefaultChannel.clearSelection();
  }
  StartMinimized.setChecked(form.StartMinimized);
  StartRolled.setChecked(form.StartRolled);
  EnableInformer.setChecked(form.Informer);
  OneChannelWhileRoll.setChecked(form.OneChannelWhileRoll);
  Orvexctl.setText(Shown(form.ControlFile));
  ReminderLead.setValue(form.ReminderLead);
  // Must stay after setText, which has just set the mark through OrvexctlChange.
  pathEdited_ = false;
}

void TSettings::OrvexctlChange() {
  // Marks that the text changed, not that it differs: a letter typed and deleted again still
  // counts as an edit.
  pathEdited_ = true;
}

void TSettings::SaveSettings() {
  core::TSettingsForm form;
  // The selection decides, not the current row, because a list can have a current row with nothing
  // selected.
  const bool selected = !DefaultChannel.selectedItems().isEmpty();
  form.DefaultChannel = selected ? DefaultChannel.currentRow() : -1;
  form.StartMinimized = StartMinimized.isChecked();
  form.StartRolled = StartRolled.isChecked();
  form.Informer = EnableInformer.isChecked();
  form.OneChannelWhileRoll = OneChannelWhileRoll.isChecked();
  form.ControlFile = Bytes(Orvexctl.text());
  form.ReminderLead = ReminderLead.value();
  // The save comes before any change to the main window, so an exception from it leaves the window
  // as it was.
  const core::TSettingsApplied applied =
      main_.Session().SaveSettingsForm(form, main_.IsTiny(), pathEdited_);
  // The condition asks whether a value is present, not whether it is true: a present false hides
  // the informer, an absent value leaves it alone. The watch box below works the same way.
  if (applied.InformerVisible) main_.Informer.setVisible(*applied.InformerVisible);
  if (applied.WatchChannelEnabled) main_.WatchChannel.setEnabled(*applied.WatchChannelEnabled);
  if (applied.RestartMessage) {
    QMessageBox::information(nullptr, Shown(Texts().RestartCaption), Shown(Texts().RestartText));
  }
}

}  // namespace orvex::viewer
