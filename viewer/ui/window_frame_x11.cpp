// Under X11 the frame comes from the window manager only once it has taken the window
// over. The extended window manager hints let a client ask for it before the window is
// mapped (_NET_REQUEST_FRAME_EXTENTS); the answer is the _NET_FRAME_EXTENTS property.
#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "viewer/ui/window_frame.h"
#include "viewer/ui/xcb_reply.h"

namespace orvex::viewer {

namespace {

// The window manager is another client: give it half a second to answer. It mostly does
// within a millisecond or two, and each pause holds the start up: short ones.
constexpr int kAnswerTries = 500;
constexpr auto kAnswerPause = std::chrono::milliseconds(1);

// The atoms the frame is asked with. Interned once per connection: the requests go out as
// the window is being built and their answers are taken when the frame is asked for, so
// that the start does not wait on the server for each in turn.
struct TFrameAtoms {
  xcb_atom_t Supported = XCB_ATOM_NONE;
  xcb_atom_t Request = XCB_ATOM_NONE;
  xcb_atom_t Extents = XCB_ATOM_NONE;
};

struct TAtomsAsked {
  xcb_connection_t* Connection = nullptr;
  bool Answered = false;
  xcb_intern_atom_cookie_t Cookies[3] = {};
  TFrameAtoms Atoms;
};

TAtomsAsked& AtomsAsked() {
  static TAtomsAsked asked;
  return asked;
}

xcb_connection_t* X11Connection() {
  // Other platforms than xcb may answer for X11 too (offscreen does), without a connection.
  const auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  return connection != nullptr && xcb_connection_has_error(connection) == 0 ? connection : nullptr;
}

void SendAtomRequests(xcb_connection_t* connection) {
  static constexpr const char* kNames[] = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                           "_NET_FRAME_EXTENTS"};
  TAtomsAsked& asked = AtomsAsked();
  asked = {};
  asked.Connection = connection;
  for (int i = 0; i < 3; ++i)
    asked.Cookies[i] =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(kNames[i])), kNames[i]);
  xcb_flush(connection);
}

TFrameAtoms FrameAtoms(xcb_connection_t* connection) {
  TAtomsAsked& asked = AtomsAsked();
  if (asked.Connection != connection) SendAtomRequests(connection);
  if (!asked.Answered) {
    xcb_atom_t atoms[3];
    for (int i = 0; i < 3; ++i) {
      const TReply<xcb_intern_atom_reply_t> reply(
          xcb_intern_atom_reply(connection, asked.Cookies[i], nullptr));
      atoms[i] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    asked.Atoms = {atoms[0], atoms[1], atoms[2]};
    asked.Answered = true;
  }
  return asked.Atoms;
}

xcb_get_property_cookie_t AskSupported(xcb_connection_t* connection, xcb_window_t root,
                                       xcb_atom_t supported) {
  return xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
}

bool Supported(xcb_connection_t* connection, xcb_get_property_cookie_t cookie, xcb_atom_t wanted) {
  const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i)
    if (atoms[i] == wanted) return true;
  return false;
}

std::optional<QMargins> Extents(xcb_connection_t* connection, xcb_window_t window,
                                xcb_atom_t extents) {
  const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
      nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
    return std::nullopt;
  // left, right, top, bottom
  const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                  static_cast<int>(value[1]), static_cast<int>(value[3]));
}

std::optional<QMargins> AskWindowManager(xcb_connection_t* connection, xcb_window_t window) {
  const TFrameAtoms atoms = FrameAtoms(connection);
  if (atoms.Request == XCB_ATOM_NONE || atoms.Supported == XCB_ATOM_NONE) return std::nullopt;
  // The window's root is the first screen's but on a server of several screens: asked
  // together with the window's geometry, and again where that tells another root.
  const xcb_screen_t* first = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t guess = first != nullptr ? first->root : xcb_window_t{XCB_WINDOW_NONE};
  xcb_get_property_cookie_t supported = AskSupported(connection, guess, atoms.Supported);
  const TReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  if (!geometry) {
    xcb_discard_reply(connection, supported.sequence);
    return std::nullopt;
  }
  if (geometry->root != guess) {
    xcb_discard_reply(connection, supported.sequence);
    supported = AskSupported(connection, geometry->root, atoms.Supported);
  }
  if (!Supported(connection, supported, atoms.Request)) return std::nullopt;
  const xcb_atom_t request = atoms.Request;
  const xcb_atom_t extents = atoms.Extents;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  xcb_send_event(connection, 0, geometry->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  for (int i = 0; i < kAnswerTries; ++i) {
    if (std::optional<QMargins> frame = Extents(connection, window, extents)) return frame;
    std::this_thread::sleep_for(kAnswerPause);
  }
  return std::nullopt;
}

}  // namespace

void AskFrameAhead() {
  if (xcb_connection_t* connection = X11Connection()) {
    if (AtomsAsked().Connection != connection) SendAtomRequests(connection);
  }
}

QMargins FrameBeforeShow(QWindow& window) {
  if (xcb_connection_t* connection = X11Connection()) {
    if (std::optional<QMargins> frame =
            AskWindowManager(connection, static_cast<xcb_window_t>(window.winId())))
      return *frame;
  }
  return window.frameMargins();
}

}  // namespace orvex::viewer
