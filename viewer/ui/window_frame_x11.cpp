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

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

bool Supported(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted) {
  const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0,
                       4096),
      nullptr));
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
  const TReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  if (!geometry) return std::nullopt;
  const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  if (request == XCB_ATOM_NONE || !Supported(connection, geometry->root, request))
    return std::nullopt;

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

QMargins FrameBeforeShow(QWindow& window) {
  // Other platforms than xcb may answer for X11 too (offscreen does), without a connection.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection != nullptr && xcb_connection_has_error(connection) == 0) {
    if (std::optional<QMargins> frame =
            AskWindowManager(connection, static_cast<xcb_window_t>(window.winId())))
      return *frame;
  }
  return window.frameMargins();
}

}  // namespace orvex::viewer
