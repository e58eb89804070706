#include "viewer/ui/tsettings.h"

#include <QMessageBox>
#include <QStyle>

#include <initializer_list>
#include <utility>

#include "viewer/core/codepage.h"
#include "viewer/ui/tmain.h"

namespace orvex::viewer {

namespace {

void Option(QCheckBox& box, const QString& hint, int top) {
  box.setGeometry(10, top, 141, 17);
  box.setToolTip(hint);
}

}  // namespace

TSettings::TSettings(TMain& main)
    : QDialog(nullptr),
      Frame1(QStringLiteral(" Канал при запуске "), this),
      DefaultChannel(&Frame1),
      Frame2(QStringLiteral(" Опции  "), this),
      StartMinimized(QStringLiteral("запускаться minimized"), &Frame2),
      StartRolled(QStringLiteral("tiny при запуске"), &Frame2),
      EnableInformer(QStringLiteral("показывать informer"), &Frame2),
      OneChannelWhileRoll(QStringLiteral("один канал пока tiny"), &Frame2),
      Label1(QStringLiteral("Путь к конфигу Orvex:"), this),
      Orvexctl(QStringLiteral("orvex.ctl"), this),
      OkButton(QStringLiteral("OK"), this),
      CancelButton(QStringLiteral("Cancel"), this),
      main_(main) {
  BuildForm();
  FormCreate();
}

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
      {&CancelButton, "CancelButton"}};
  for (const auto& [component, name] : components)
    component->setObjectName(QString::fromLatin1(name));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Настройки"));
  setFont(main_.font());
  setFixedSize(420, 210);
  move(216, 176);

  Frame1.setGeometry(10, 10, 231, 191);
  DefaultChannel.setGeometry(10, 20, 211, 161);
  DefaultChannel.setSelectionMode(QAbstractItemView::SingleSelection);
  Frame2.setGeometry(250, 10, 161, 111);
  Option(StartMinimized, QStringLiteral("запускать Orvex viewer минимизированным"), 20);
  Option(StartRolled, QStringLiteral("запускать Orvex viewer \"уменьшенным\""), 40);
  Option(EnableInformer,
         QStringLiteral("показывать informer (не имеет значения, если OrvexV \"уменьшен\")"), 60);
  Option(OneChannelWhileRoll,
         QStringLiteral("\"крутить\" программы для всех помеченых для наблюдения каналов либо "
                        "только текущего (распространяется только на tiny-режим)"),
         80);
  Label1.setGeometry(250, 126, 107, 13);
  Label1.adjustSize();  // sized to its caption, whatever the face
  Label1.setAttribute(Qt::WA_TranslucentBackground);
  Orvexctl.setGeometry(250, 140, 161, 21);
  OkButton.setGeometry(250, 180, 71, 25);
  OkButton.setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  OkButton.setDefault(true);
  CancelButton.setGeometry(340, 180, 71, 25);
  CancelButton.setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

  QWidget* order[] = {&DefaultChannel,      &StartMinimized, &StartRolled, &EnableInformer,
                      &OneChannelWhileRoll, &Orvexctl,       &OkButton,    &CancelButton};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(&OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(&CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(&Orvexctl, &QLineEdit::textChanged, this, [this] { OrvexctlChange(); });
}

void TSettings::FormCreate() {
  TViewerModel& model = main_.Model();
  DefaultChannel.addItems(model.ChannelTitles());
  const core::TSettingsForm form = model.ReadSettingsForm();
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
  Orvexctl.setText(QString::fromStdString(core::Cp1251ToUtf8(form.ControlFile)));
  pathEdited_ = false;
}

void TSettings::OrvexctlChange() {
  pathEdited_ = true;
}

void TSettings::SaveSettings() {
  core::TSettingsForm form;
  const bool selected = !DefaultChannel.selectedItems().isEmpty();
  form.DefaultChannel = selected ? DefaultChannel.currentRow() : -1;
  form.StartMinimized = StartMinimized.isChecked();
  form.StartRolled = StartRolled.isChecked();
  form.Informer = EnableInformer.isChecked();
  form.OneChannelWhileRoll = OneChannelWhileRoll.isChecked();
  form.ControlFile = core::Utf8ToCp1251(Orvexctl.text().toStdString());
  const core::TSettingsApplied applied =
      main_.Model().SaveSettingsForm(form, main_.IsTiny(), pathEdited_);
  if (applied.InformerVisible) main_.Informer.setVisible(*applied.InformerVisible);
  if (applied.WatchChannelEnabled) main_.WatchChannel.setEnabled(*applied.WatchChannelEnabled);
  if (applied.RestartMessage) {
    QMessageBox::information(
        nullptr, QStringLiteral("Внимание"),
        QStringLiteral("Для вступления изменений в силу вы должны перезапустить Orvex viewer."));
  }
}

}  // namespace orvex::viewer
