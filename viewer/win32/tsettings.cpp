/*
 * Shows the settings in a modal dialog, gathers them on OK and applies them through the session.
 * ShowModal runs the dialog: its controls are built, filled from the session and, on OK alone,
 * read back into Form_. SaveSettings works from Form_ and PathEdited, not from the controls, so it
 * can run after the dialog is gone, but it needs a ShowModal that returned true. PathEdited
 * separates a path changed by the user from one merely loaded.
 */
#include "viewer/win32/tsettings.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "viewer/core/window_texts.h"
#include "viewer/win32/controls.h"
#include "viewer/win32/resource.h"
#include "viewer/win32/tmain.h"
#include "viewer/win32/wide_text.h"

namespace orvex::viewer::win32 {

namespace {

// The dialog's designed place on the screen; its controls stand where the resource puts
// them, in dialog units, which the dialog manager scales with the dialog's font.
constexpr POINT kPlace{216, 176};

void SetText(HWND control, const std::string& cp1251) {
  ::SetWindowTextW(control, Wide(cp1251).c_str());
}

bool Checked(HWND box) {
  // BM_GETCHECK has a third answer for an undetermined box, which counts as unchecked here.
  return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Check(HWND box, bool checked) {
  ::SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace

TSettings::TSettings(TMain& main) : Main_(main) {}

TSettings::~TSettings() {
  // BM_SETIMAGE doesn't hand the icons over to the buttons, so they are destroyed here, after the
  // dialog has ended. They are null if it was never built.
  for (HICON picture : {OkPicture_, CancelPicture_}) {
    if (picture != nullptr) ::DestroyIcon(picture);
  }
}

bool TSettings::ShowModal() {
  const auto instance =
      reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(Main_.Handle(), GWLP_HINSTANCE));
  // Returns once EndDialog has been called. Cancel gives false, and so does a dialog that could
  // not be created, as the result is then not IDOK.
  return ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SETTINGS), Main_.Handle(), DialogProc,
                           reinterpret_cast<LPARAM>(this)) == IDOK;
}

INT_PTR CALLBACK TSettings::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<TSettings*>(lParam);
    ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    // Set before the two calls below, which work on the dialog through this handle.
    self->Dialog_ = dialog;
    self->BuildForm();
    self->FormCreate();
    return TRUE;
  }
  auto* self = reinterpret_cast<TSettings*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  // Messages before WM_INITDIALOG find no object, and everything but commands is left to the
  // dialog manager.
  if (self == nullptr || message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  // EN_CHANGE is also sent when the program sets the text, so changes made while FormCreate fills
  // the box are not counted.
  if (id == IDC_ORVEXCTL && HIWORD(wParam) == EN_CHANGE && !self->Filling_) {
    self->OrvexctlChange();
  } else if (id == IDOK) {
    // The values are read while the controls still exist. Cancel skips this step and leaves Form_
    // without the edits.
    self->Collect();
    ::EndDialog(dialog, IDOK);
  } else if (id == IDCANCEL) {
    ::EndDialog(dialog, IDCANCEL);
  }
  return TRUE;
}

void TSettings::BuildForm() {
  const core::TWindowTexts& texts = core::WindowTexts();
  ::SetWindowPos(Dialog_, nullptr, kPlace.x, kPlace.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetText(Dialog_, texts.SettingsCaption);
  SetText(Item(IDC_FRAME1), texts.StartChannelFrame);
  SetText(Item(IDC_FRAME2), texts.OptionsFrame);
  SetText(Item(IDC_START_MINIMIZED), texts.StartMinimized);
  SetText(Item(IDC_START_ROLLED), texts.StartRolled);
  SetText(Item(IDC_ENABLE_INFORMER), texts.EnableInformer);
  SetText(Item(IDC_ONE_CHANNEL), texts.OneChannelWhileRoll);
  SetText(Item(IDC_LABEL1), texts.ControlFileLabel);
  SetText(Item(IDC_LEAD_LABEL), texts.ReminderLeadLabel);
  ::SendMessageW(Item(IDC_LEAD_SPIN), UDM_SETRANGE32, 0, core::kMaxReminderLead);
  SetText(Item(IDOK), texts.Ok);
  SetText(Item(IDCANCEL), texts.Cancel);
  const auto instance =
      reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(Main_.Handle(), GWLP_HINSTANCE));
  OkPicture_ = Picture(instance, IDP_OK, 16);
  CancelPicture_ = Picture(instance, IDP_CANCEL, 16);
  ::SendMessageW(Item(IDOK), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(OkPicture_));
  ::SendMessageW(Item(IDCANCEL), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(CancelPicture_));
  ::SendMessageW(Item(IDC_DEFAULT_CHANNEL), LB_SETITEMHEIGHT, 0, 13);

  // The four check boxes and the reminder lead show hints.
  Hints_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Dialog_,
                             nullptr, nullptr, nullptr);
  ::SendMessageW(Hints_, TTM_SETMAXTIPWIDTH, 0, 400);
  // The maximum width set above also lets the tooltip break a long hint into several lines.
  const std::pair<int, const std::string*> hints[] = {
      {IDC_START_MINIMIZED, &texts.StartMinimizedHint},
      {IDC_START_ROLLED, &texts.StartRolledHint},
      {IDC_ENABLE_INFORMER, &texts.EnableInformerHint},
      {IDC_ONE_CHANNEL, &texts.OneChannelWhileRollHint},
      {IDC_LEAD, &texts.ReminderLeadHint},
  };
  for (const auto& [id, hint] : hints) {
    const std::wstring text = Wide(*hint);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tool is named by its window handle, not by a rectangle. TTF_SUBCLASS lets the tooltip
    // watch the control's mouse messages itself, so nothing has to relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Dialog_;
    tool.uId = reinterpret_cast<UINT_PTR>(Item(id));
    // The tooltip keeps its own copy of the text, so the string may end with this turn of the
    // loop.
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(Hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void TSettings::FormCreate() {
  core::TViewerSession& session = Main_.Session();
  HWND list = Item(IDC_DEFAULT_CHANNEL);
  // The selected index of this list is what the form carries as DefaultChannel, both when loading
  // and in Collect, so the titles must stay in the order of Channels().
  for (const core::TChannel& channel : session.Channels()) {
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(channel.Title).c_str()));
  }
  const core::TSettingsForm form = session.ReadSettingsForm();
  ::SendMessageW(list, LB_SETCURSEL, form.DefaultChannel, 0);
  Check(Item(IDC_START_MINIMIZED), form.StartMinimized);
  Check(Item(IDC_START_ROLLED), form.StartRolled);
  Check(Item(IDC_ENABLE_INFORMER), form.Informer);
  Check(Item(IDC_ONE_CHANNEL), form.OneChannelWhileRoll);
  // SetWindowTextW makes the edit control send EN_CHANGE before it returns. The flag keeps
  // DialogProc from taking that for an edit by the user.
  Filling_ = true;
  ::SetWindowTextW(Item(IDC_ORVEXCTL), Wide(form.ControlFile).c_str());
  Filling_ = false;
  ::SendMessageW(Item(IDC_LEAD_SPIN), UDM_SETPOS32, 0, form.ReminderLead);
  // Kept as the fallback for Collect, which leaves this field alone when the spin can't be read.
  // The other fields are assigned there in any case.
  Form_.ReminderLead = form.ReminderLead;
  PathEdited = false;
}

void TSettings::OrvexctlChange() {
  PathEdited = true;
}

void TSettings::Collect() {
  const LRESULT selected = ::SendMessageW(Item(IDC_DEFAULT_CHANNEL), LB_GETCURSEL, 0, 0);
  // No selection becomes -1, which LB_SETCURSEL in turn takes as "select nothing".
  Form_.DefaultChannel = selected == LB_ERR ? -1 : static_cast<int>(selected);
  Form_.StartMinimized = Checked(Item(IDC_START_MINIMIZED));
  Form_.StartRolled = Checked(Item(IDC_START_ROLLED));
  Form_.Informer = Checked(Item(IDC_ENABLE_INFORMER));
  Form_.OneChannelWhileRoll = Checked(Item(IDC_ONE_CHANNEL));
  HWND path = Item(IDC_ORVEXCTL);
  // The extra place takes the terminator, and the resize below cuts the text to the characters
  // really copied. An empty box gives an empty path.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(path)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextW(path, text.data(), static_cast<int>(text.size()))));
  ToCp1251(text, Form_.ControlFile);
  // The field takes digits only; beyond the range the spin's nearest end counts.
  BOOL failed = FALSE;
  const auto lead = static_cast<int>(
      ::SendMessageW(Item(IDC_LEAD_SPIN), UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
  // A failed read keeps the lead loaded by FormCreate. Otherwise the value is held between 0 and
  // the maximum: -5 would become 0.
  if (!failed) Form_.ReminderLead = std::clamp(lead, 0, core::kMaxReminderLead);
}

void TSettings::SaveSettings() {
  // The session gets the form together with the window's present mode and whether the path was
  // edited, and answers with the changes to make on screen.
  const core::TSettingsApplied applied =
      Main_.Session().SaveSettingsForm(Form_, Main_.IsTiny(), PathEdited);
  // The answer is optional: empty leaves the informer window as it is, while true shows it and
  // false hides it.
  if (applied.InformerVisible) {
    ::ShowWindow(Main_.Informer().Handle(), *applied.InformerVisible ? SW_SHOW : SW_HIDE);
  }
  // Tested for presence first, as a value of false is a request too: it disables the control.
  if (applied.WatchChannelEnabled)
    ::EnableWindow(Main_.WatchChannel(), *applied.WatchChannelEnabled);
  if (applied.RestartMessage) {
    const core::TWindowTexts& texts = core::WindowTexts();
    Main_.Box(texts.RestartCaption, texts.RestartText, MB_ICONINFORMATION);
  }
}

}  // namespace orvex::viewer::win32
