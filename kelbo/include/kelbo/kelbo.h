/*
 * kelbo: reading FidoNet message areas (JAM, Squish, *.MSG). The only thing it writes is
 * a new empty area, when an open is asked to create a missing one.
 *
 * A C interface so that programs in any language can bind it by name. An open area is
 * held under a handle, a 32-bit value that the caller only stores and passes back.
 *
 * Threads may call it at the same time, each on handles of its own; several handles may be
 * open on one area at once, each with its own position and open message. A handle is used
 * by one thread at a time. The open status is kept per thread.
 *
 * Area identifiers:
 *   jam:PATH      JAM area; PATH is the base name (PATH.jhr, .jdt, .jdx, .jlr)
 *   squish:PATH   Squish area (PATH.sqd, .sqi)
 *   msg:DIR       directory of stored messages N.msg
 *   !PATH         shorthand for jam:PATH
 *   $PATH         shorthand for squish:PATH
 *   PATH          kind found from the files present: PATH.jhr -> JAM, PATH.sqd -> Squish,
 *                 a directory -> *.MSG
 * Kind words are matched without regard to case.
 *
 * Texts come back in caller buffers of KELBO_TEXT_SIZE bytes: at most KELBO_TEXT_MAX bytes
 * and a terminating zero. Functions returning int32_t as a truth value give 1 or 0.
 */
#ifndef KELBO_KELBO_H
#define KELBO_KELBO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t kelboHandle;

#define KELBO_TEXT_MAX 255
#define KELBO_TEXT_SIZE (KELBO_TEXT_MAX + 1)

/* Area kinds as kelboapiSplitID reports them. */
#define KELBO_KIND_JAM 0
#define KELBO_KIND_MSG 1
#define KELBO_KIND_SQUISH 2
#define KELBO_KIND_NONE 255

/* A date-time as seven 32-bit fields, in this order, so that comparing year, month, day,
 * hour, minute, second orders two records in time. month is 1-12, year is the full year
 * (1990), hundredths is 0 when the area does not store them. */
typedef struct kelboDateTime {
  int32_t Hour;
  int32_t Minute;
  int32_t Second;
  int32_t Hundredths;
  int32_t Day;
  int32_t Month;
  int32_t Year;
} kelboDateTime;

/* Status codes. 0 is success. */
#define KELBO_OK 0
#define KELBO_OPEN_BADID 0x100
#define KELBO_OPEN_SHARING 0x101
#define KELBO_OPEN_SHARING_EXPIRED 0x102
#define KELBO_MSG_WRONG_PATH 0x1000
#define KELBO_MSG_NOT_FOUND 0x1001
#define KELBO_MSG_CANT_CREATE_STREAM 0x1002
#define KELBO_MSG_ALREADY_CLOSED 0x1003
#define KELBO_MSG_BUFFER_OVERFLOW 0x1004
#define KELBO_JAM_ABSENT_JHR 0x2000
#define KELBO_JAM_ABSENT_JDX 0x2001
#define KELBO_JAM_ABSENT_JDT 0x2002
#define KELBO_JAM_CANT_OPEN_JHR 0x2003
#define KELBO_JAM_CANT_OPEN_JDX 0x2004
#define KELBO_JAM_CANT_OPEN_JDT 0x2005
#define KELBO_JAM_STREAM 0x2006
#define KELBO_JAM_WRONG_HEADER 0x2007
#define KELBO_JAM_WRONG_DATA 0x2008
#define KELBO_JAM_UNKNOWN_SUBFIELD 0x2009
#define KELBO_JAM_CANT_CREATE_JHR 0x200A
#define KELBO_JAM_CANT_CREATE_JDX 0x200B
#define KELBO_JAM_CANT_CREATE_JDT 0x200C
#define KELBO_JAM_ABSENT_JLR 0x200D
#define KELBO_JAM_CANT_OPEN_JLR 0x200E
#define KELBO_JAM_CANT_CREATE_JLR 0x200F
#define KELBO_SQ_ABSENT_SQD 0x3000
#define KELBO_SQ_ABSENT_SQI 0x3001
#define KELBO_SQ_CANT_OPEN_SQD 0x3002
#define KELBO_SQ_CANT_OPEN_SQI 0x3003
#define KELBO_SQ_INDEX 0x3004
#define KELBO_SQ_UNSUPPORTED 0x3005
#define KELBO_SQ_NO_MESSAGE 0x3006
#define KELBO_SQ_GRUNGED_FRAME 0x3007
#define KELBO_SQ_DATA 0x3008
#define KELBO_SQ_CANT_CREATE_SQD 0x3009
#define KELBO_SQ_CANT_CREATE_SQI 0x300A

/* Library set-up; call once before anything else. */
int32_t kelboapiInit(void);

/* Opening. An identifier's path is UTF-8 on every system (kelbow32 opens it with the
 * wide file functions), so a Cyrillic folder is named alike everywhere; ASCII is
 * ASCII. The areas are opened read-only and shared. `create` makes an empty area of the
 * identified kind when it is missing. `attempts` bounds the waits for an area another
 * program holds exclusively (status KELBO_OPEN_SHARING_EXPIRED when they run out); the
 * files are opened shared, so no such wait arises now and `attempts` is not used. On
 * failure *handle is 0 and kelboapiGetOpenStatus tells why. */
int32_t kelboapiOpenMessageBase(kelboHandle* handle, const char* id);
int32_t kelboapiOpenOrCreateMessageBase(kelboHandle* handle, const char* id);
int32_t kelboapiOpenMessageBaseEx(kelboHandle* handle, const char* id, int32_t create,
                                  int32_t attempts);
/* Status of this thread's last open attempt. */
int32_t kelboapiGetOpenStatus(void);
/* Kind (KELBO_KIND_...) and path of an identifier; 0 and KELBO_KIND_NONE when it is
 * unusable. `path` gets at most KELBO_TEXT_MAX bytes. */
int32_t kelboapiSplitID(const char* id, unsigned char* kind, char path[KELBO_TEXT_SIZE]);
/* Frees the handle (closing the area first if still open). */
void kelboapiDestroyMessageBase(kelboHandle handle);

/* General functions on an open area. */
int32_t kelboapiClose(kelboHandle handle);
int32_t kelboapiGetStatus(kelboHandle handle);
int32_t kelboapiGetCount(kelboHandle handle);
int32_t kelboapiGetLowest(kelboHandle handle);  /* lowest existing number, 0 when empty */
int32_t kelboapiGetHighest(kelboHandle handle); /* highest existing number, 0 when empty */

/* Walking. Seek(n) positions on the first existing message numbered n or above;
 * SeekNext/SeekPrev on the next/previous existing one. Deleted messages are skipped. */
void kelboapiSeek(kelboHandle handle, int32_t number);
void kelboapiSeekNext(kelboHandle handle);
void kelboapiSeekPrev(kelboHandle handle);
int32_t kelboapiSeekFound(kelboHandle handle);
int32_t kelboapiCurrent(kelboHandle handle);

/* The message at the position: header and text. A damaged message fails with the
 * status of what is wrong; the walk can go on with SeekNext. */
int32_t kelboapiOpenMessage(kelboHandle handle);
int32_t kelboapiCloseMessage(kelboHandle handle);

/* Header fields of the open message: the stored bytes up to the first zero byte, at most
 * KELBO_TEXT_MAX of them. Each returns the length. */
int32_t kelboapiGetFrom(kelboHandle handle, char text[KELBO_TEXT_SIZE]);
int32_t kelboapiGetTo(kelboHandle handle, char text[KELBO_TEXT_SIZE]);
int32_t kelboapiGetSubject(kelboHandle handle, char text[KELBO_TEXT_SIZE]);
void kelboapiGetWrittenDateTime(kelboHandle handle, kelboDateTime* when);
void kelboapiGetArrivedDateTime(kelboHandle handle, kelboDateTime* when);

/* Text of the open message as lines. A line ends at CR, CR LF or a lone LF; a zero byte
 * ends the text; 8D hex is an ordinary byte. A line longer than KELBO_TEXT_MAX comes as
 * consecutive pieces. Kludge lines (01 hex) stay where the format keeps them in the text:
 * *.MSG texts hold them; JAM keeps them in header subfields and Squish in control lines,
 * and those are not part of the text. The text position is a byte offset into the text;
 * SetTextPos(0) restarts from the beginning. */
void kelboapiSetTextPos(kelboHandle handle, int32_t position);
int32_t kelboapiGetTextPos(kelboHandle handle);
int32_t kelboapiEndOfMessage(kelboHandle handle);
int32_t kelboapiGetString(kelboHandle handle, char text[KELBO_TEXT_SIZE]);
/* The next line as kelboapiGetString gives it, without copying it: *text points at its
 * bytes inside the library (no terminating zero) and the result is their number. The bytes
 * stay valid until the message is closed (kelboapiCloseMessage, another OpenMessage, a
 * Seek, Close or Destroy); reading on or SetTextPos leaves them in place. With no line left
 * the result is 0 and *text points at an empty text. */
int32_t kelboapiGetStringView(kelboHandle handle, const char** text);
/* The rest of the text, from the text position to its end, in one piece without copying
 * it: *text points at its bytes and the result is their number, valid as those of
 * kelboapiGetStringView; the position stays. Its lines are those that kelboapiGetString
 * gives: each ends at CR, CR LF or a lone LF, and one longer than KELBO_TEXT_MAX bytes
 * comes in pieces of KELBO_TEXT_MAX (a piece that fills them owns the line end behind
 * it). With no text left the result is 0 and *text points at an empty text. */
int32_t kelboapiGetTextView(kelboHandle handle, const char** text);
/* The open message's text will be read soon, after other messages' headers perhaps: its
 * bytes may be fetched from the disk meanwhile. Once a handle has been told so, it fetches
 * ahead only the texts it is told of (a walk that wants a few texts of a large file no
 * longer has the stretches around them read as well). Nothing without an open message. */
void kelboapiWillReadText(kelboHandle handle);

#ifdef __cplusplus
}
#endif

#endif /* KELBO_KELBO_H */
