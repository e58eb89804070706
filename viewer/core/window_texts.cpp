/*
 * Holds the viewer's wording in one table: captions, hints, menu labels, dialog texts and
 * messages. The table is filled on the first call and handed out by constant reference, so callers
 * share one copy and cannot alter it. To change a text, edit it here; a new one also needs a field
 * in TWindowTexts.
 */
#include "viewer/core/window_texts.h"

#include "viewer/core/codepage.h"

namespace orvex::viewer::core {

// The reference stays valid until the static objects are destroyed at program exit, so callers may
// keep it.
const TWindowTexts& WindowTexts() {
  // A local static is built once, when control first gets here, and the language makes that safe
  // for threads calling at the same time. The designated initialisers must keep the order in which
  // TWindowTexts declares its fields, or the code does not compile. In menu labels the ampersand
  // stands before the access key's letter and the tab before the shortcut's text. The two folder
  // messages at the end finish with a space, so a path can be joined straight on.
  static const TWindowTexts texts{
      .MainCaption = W("Orvex viewer"),
      .DateHint = W("Выбор даты"),
      .WatchHint = W("Наблюдать за текущим каналом"),
      .ChannelHint = W("Выберите канал"),
      .InformerHint = W("То, что сейчас идет на каналах..."),
      .SwitchHint = W("Уменьшить/развернуть окно Orvexv"),
      .MinimizeHint = W("Минимизировать Orvex"),
      .MenuHint = W("Меню"),
      .MenuOrvex = W("&Orvex"),
      .MenuAbout = W("&Об авторе..."),
      .MenuSettings = W("&Настройки..."),
      .MenuQuit = W("Закр&ыть..."),
      .MenuMore = W("Ещё"),
      .AboutCaption = W("Об авторе"),
      // Short lines: a message box would break a longer one where it likes.
      .AboutText = W("Orvex viewer\nversion 2.03\n\n"
                     "Телепрограмма из эхопочты:\n"
                     "сетка дня, что идет сейчас,\n"
                     "наблюдение за каналами."),
      .RestartCaption = W("Внимание"),
      .RestartText = W("Для вступления изменений в силу вы должны перезапустить Orvex viewer."),
      .SettingsCaption = W("Настройки"),
      .StartChannelFrame = W(" Канал при запуске "),
      .OptionsFrame = W(" Опции  "),
      .StartMinimized = W("запускаться minimized"),
      .StartRolled = W("tiny при запуске"),
      .EnableInformer = W("показывать informer"),
      .OneChannelWhileRoll = W("один канал пока tiny"),
      .StartMinimizedHint = W("запускать Orvex viewer минимизированным"),
      .StartRolledHint = W("запускать Orvex viewer \"уменьшенным\""),
      .EnableInformerHint = W("показывать informer (не имеет значения, если OrvexV \"уменьшен\")"),
      .OneChannelWhileRollHint = W("\"крутить\" программы для всех помеченых для наблюдения "
                                   "каналов либо только текущего (распространяется только на "
                                   "tiny-режим)"),
      .ControlFileLabel = W("Путь к конфигу Orvex:"),
      .Ok = "OK",
      .Cancel = "Cancel",
      .MenuRemind = W("&Напомнить\tIns"),
      .MenuRemindSeries = W("Напоминать &каждый раз, когда это идёт на этом канале"),
      .MarkReminderHint = W("Напоминание"),
      .MarkSeriesHint = W("Напоминание: каждый раз на этом канале"),
      .MarkOver = W("Эта передача уже закончилась."),
      .MarkNotFound = W("Здесь нет передачи."),
      .ReminderErrorCaption = W("Напоминания"),
      .ReminderLeadLabel = W("Напоминать за, мин:"),
      .ReminderLeadHint = W("за сколько минут до начала передачи напоминать о ней "
                            "(0 - в момент начала)"),
      .MenuSearch = W("&Поиск...\tCtrl+F"),
      .SearchCaption = W("Поиск"),
      .SearchLabel = W("Название:"),
      .SearchDateColumn = W("Дата"),
      .SearchTimeColumn = W("Время"),
      .SearchChannelColumn = W("Канал"),
      .SearchTitleColumn = W("Передача"),
      .MenuNowNext = W("&Сейчас и далее..."),
      .NowNextCaption = W("Сейчас и далее"),
      .NowNextChannelColumn = W("Канал"),
      .NowNextNowColumn = W("Сейчас"),
      .NowNextNextColumn = W("Далее"),
      .UserDirNotMade = W("Не смогли создать папку "),
      .UserDirNotEntered = W("Не смогли перейти в папку "),
  };
  return texts;
}

}  // namespace orvex::viewer::core
