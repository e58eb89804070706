// Under X11 the picture is kept by the X server as a pixmap, and a step of the informer is
// one CopyArea request from it into the window: no drawing, no image sent, nothing to wait
// for. Painted by the toolkit instead, each step sent the strip's pixels to the server.
// The steps are timed by a thread of their own that only sleeps and sends the request
// (xcb connections may be shared between threads): a step through the toolkit's event
// loop cost more than the copy.
#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "viewer/ui/screen_copier.h"
#include "viewer/ui/xcb_reply.h"

namespace orvex::viewer {

namespace {

// The pixel layout of QImage::Format_RGB32 on a little-endian server: 32 bits a pixel.
bool TakesRgb32(xcb_connection_t* connection, xcb_window_t window, uint8_t& depth) {
  const TReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  const TReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr));
  if (!geometry || !attributes || geometry->depth != 24) return false;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool fourBytes = false;
  for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0;
       xcb_format_next(&format)) {
    if (format.data->depth == 24) fourBytes = format.data->bits_per_pixel == 32;
  }
  if (!fourBytes) return false;
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem > 0; xcb_screen_next(&screen)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem > 0;
         xcb_depth_next(&depths)) {
      for (auto visual = xcb_depth_visuals_iterator(depths.data); visual.rem > 0;
           xcb_visualtype_next(&visual)) {
        if (visual.data->visual_id != attributes->visual) continue;
        depth = geometry->depth;
        return visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
               visual.data->red_mask == 0xff0000 && visual.data->green_mask == 0xff00 &&
               visual.data->blue_mask == 0xff;
      }
    }
  }
  return false;
}

class TX11Copier : public TScreenCopier {
 public:
  explicit TX11Copier(xcb_connection_t* connection) : connection_(connection) {}
  ~TX11Copier() override { Unload(); }
  TX11Copier(const TX11Copier&) = delete;
  TX11Copier& operator=(const TX11Copier&) = delete;

  bool Load(const QWidget& widget, const QImage& picture) override {
    Unload();
    const auto window = static_cast<xcb_window_t>(widget.window()->internalWinId());
    uint8_t depth = 0;
    if (window == 0 || picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        picture.width() > 32767 || picture.height() > 32767 ||
        !TakesRgb32(connection_, window, depth))
      return false;
    pixmap_ = xcb_generate_id(connection_);
    const xcb_void_cookie_t created = xcb_create_pixmap_checked(
        connection_, depth, pixmap_, window, static_cast<uint16_t>(picture.width()),
        static_cast<uint16_t>(picture.height()));
    if (std::unique_ptr<xcb_generic_error_t, TFreeReply> error(
            xcb_request_check(connection_, created));
        error) {
      pixmap_ = 0;
      return false;
    }
    gc_ = xcb_generate_id(connection_);
    // No GraphicsExpose or NoExpose events back for each copy.
    const uint32_t exposures = 0;
    xcb_create_gc(connection_, gc_, pixmap_, XCB_GC_GRAPHICS_EXPOSURES, &exposures);
    // In bands of rows, each request within the server's limit.
    const auto line = static_cast<uint32_t>(picture.bytesPerLine());
    const uint32_t room = xcb_get_maximum_request_length(connection_) * 4 - 64;
    const int band = std::max<int>(1, static_cast<int>(room / line));
    for (int y = 0; y < picture.height(); y += band) {
      const int rows = std::min(band, picture.height() - y);
      xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap_, gc_,
                    static_cast<uint16_t>(picture.width()), static_cast<uint16_t>(rows), 0,
                    static_cast<int16_t>(y), 0, depth, line * static_cast<uint32_t>(rows),
                    picture.constScanLine(y));
    }
    xcb_flush(connection_);
    width_ = picture.width();
    return true;
  }

  bool Run(const QWidget& widget, const QRect& area, int from, int last,
           std::chrono::milliseconds interval, std::function<void()> ended) override {
    Stop();
    const auto window = static_cast<xcb_window_t>(widget.window()->internalWinId());
    if (pixmap_ == 0 || window == 0 || from < 0 || from > last || last + area.width() > width_)
      return false;
    const QPoint at = widget.mapTo(widget.window(), area.topLeft());
    const TTarget target{window, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()),
                         static_cast<uint16_t>(area.width()), static_cast<uint16_t>(area.height())};
    position_ = from;
    stop_ = false;
    thread_ = std::thread([this, target, from, last, interval, ended = std::move(ended)] {
      Steps(target, from, last, interval, ended);
    });
    return true;
  }

  int Position() const override { return position_; }

  int Stop() override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    return position_;
  }

  void Unload() override {
    Stop();
    if (gc_ != 0) xcb_free_gc(connection_, gc_);
    if (pixmap_ != 0) xcb_free_pixmap(connection_, pixmap_);
    if (gc_ != 0 || pixmap_ != 0) xcb_flush(connection_);
    gc_ = 0;
    pixmap_ = 0;
    width_ = 0;
  }

 private:
  struct TTarget {
    xcb_window_t Window;
    int16_t X;
    int16_t Y;
    uint16_t Width;
    uint16_t Height;
  };

  void Steps(const TTarget& target, int from, int last, std::chrono::milliseconds interval,
             const std::function<void()>& ended) {
    auto next = std::chrono::steady_clock::now();
    for (;; ++from) {
      if (from <= last) {
        xcb_copy_area(connection_, pixmap_, target.Window, gc_, static_cast<int16_t>(from), 0,
                      target.X, target.Y, target.Width, target.Height);
        xcb_flush(connection_);
        position_ = from;
      }
      // On the clock, not after the work: a late step does not delay the next ones.
      next += interval;
      std::unique_lock<std::mutex> lock(mutex_);
      if (wake_.wait_until(lock, next, [this] { return stop_; })) return;
      if (from >= last) break;
    }
    ended();
  }

  xcb_connection_t* connection_;
  xcb_pixmap_t pixmap_ = 0;
  xcb_gcontext_t gc_ = 0;
  int width_ = 0;
  std::thread thread_;
  std::atomic<int> position_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;  // under mutex_
};

}  // namespace

std::unique_ptr<TScreenCopier> MakeScreenCopier() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) return nullptr;
  return std::make_unique<TX11Copier>(connection);
}

}  // namespace orvex::viewer
