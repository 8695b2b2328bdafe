/*
** ws: the window system, as the host, the plug-ins and the tests see it.
**
** One per process (a shared library), shared by the host and every plug-in, as the desktop's
** window manager is. The class library of each plug-in creates a window here for every form
** and control and serves it through a window procedure (a C callback and a user pointer).
** The window system owns the window handles, names, parent and owner links, visibility,
** enabled state, the z-order of top-level windows, activation and the focus, the posted
** message queue, the stack of modal loops, message boxes, input boxes and pop-up menus, the
** clipboard, the mouse cursor, beeps, painting records and the print spool.
**
** Acting as the user goes through the same library: an automation interface lists windows,
** finds controls by name, reads what a user sees (the window procedures answer query
** messages) and sends input as a user would. Whenever a modal loop, a message box, an input
** box, a pop-up menu or a print preview waits for the user, the window system calls the
** automation driver, a callback installed by the host or a test. A driver with nothing left
** to do ends the wait with a failure that the host can read: nothing ever blocks.
**
** Plain C: opaque integer handles (never reused, so a stale handle is detected), integer
** result codes, the last error asked for separately (ws_errmsg), UTF-8 text. Strings returned
** by the library stay valid until the next call that returns a string of the same kind.
** Only the routines in platform/ws may see the insides of the window system.
*/
#ifndef TAVRO_WS_H
#define TAVRO_WS_H

#include <stdint.h>

#if defined(WS_BUILDING)
#define WS_API __attribute__((visibility("default")))
#else
#define WS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t ws_hwnd;  /* a window; 0 is no window */
typedef intptr_t ws_param; /* message parameter and result */

/* Result codes. */
enum {
    WS_OK = 0,
    WS_ERROR = 1,         /* see ws_errmsg */
    WS_ERR_NO_WINDOW = 2, /* the handle names no living window */
    WS_ERR_NO_INPUT = 3,  /* the window cannot take input: hidden, disabled or behind a modal one */
    WS_ERR_NOT_FOUND = 4, /* no such window, item, cell or document */
    WS_ERR_NO_DRIVER = 5, /* a wait found no driver, or the driver had nothing left */
    WS_ERR_STATE = 6      /* the call does not fit the current state (e.g. no box waiting) */
};

/* Text of the last failed call (empty when the last call succeeded). */
WS_API const char* ws_errmsg(void);

/* ---- messages ----------------------------------------------------------------------------- */

typedef ws_param (*ws_wndproc)(ws_hwnd hwnd, int msg, ws_param wparam, ws_param lparam, void* user);

enum {
    WS_MSG_DESTROY = 1,     /* the window is being destroyed; the last message it gets */
    WS_MSG_CLOSE = 2,       /* the user closes the window from its title bar */
    WS_MSG_ACTIVATE = 3,    /* wparam 1: became the active window, 0: lost activation */
    WS_MSG_SETFOCUS = 4,    /* got the focus; wparam: the window that lost it */
    WS_MSG_KILLFOCUS = 5,   /* lost the focus; wparam: the window that gets it */
    WS_MSG_KEYDOWN = 6,     /* wparam: virtual key, lparam: shift state. A nonzero result means the
                             key was consumed: no character follows it */
    WS_MSG_CHAR = 7,        /* wparam: the character's code point, lparam: shift state */
    WS_MSG_LBUTTONDOWN = 8, /* wparam: shift state, lparam: WS_POINT(x, y) in client coordinates */
    WS_MSG_LBUTTONUP = 9,
    WS_MSG_LBUTTONDBLCLK = 10,
    WS_MSG_CONTEXTMENU = 11, /* the user asks for the context menu (right click) */
    WS_MSG_PAINT = 12,       /* paint now, between ws_begin_paint and ws_end_paint */
    WS_MSG_QUERY = 13,       /* lparam: ws_query*; the automation asks what the user sees */
    WS_MSG_ACTION = 14,      /* lparam: ws_action*; a user action that needs the control's layout */
    WS_MSG_USER = 0x400      /* first code free for the class library's own messages */
};

#define WS_POINT(x, y) ((ws_param)((((uint32_t)(uint16_t)(y)) << 16) | (uint16_t)(x)))
#define WS_POINT_X(p) ((int)(int16_t)((uint32_t)(p)&0xFFFF))
#define WS_POINT_Y(p) ((int)(int16_t)(((uint32_t)(p) >> 16) & 0xFFFF))

/* Shift state bits of key and mouse messages. */
enum { WS_SHIFT = 1, WS_ALT = 2, WS_CTRL = 4 };

/* Virtual keys (the desktop's codes); letters and digits are their upper-case ASCII codes. */
enum {
    WS_VK_BACK = 0x08,
    WS_VK_TAB = 0x09,
    WS_VK_RETURN = 0x0D,
    WS_VK_SHIFT = 0x10,
    WS_VK_CONTROL = 0x11,
    WS_VK_MENU = 0x12,
    WS_VK_ESCAPE = 0x1B,
    WS_VK_SPACE = 0x20,
    WS_VK_PRIOR = 0x21,
    WS_VK_NEXT = 0x22,
    WS_VK_END = 0x23,
    WS_VK_HOME = 0x24,
    WS_VK_LEFT = 0x25,
    WS_VK_UP = 0x26,
    WS_VK_RIGHT = 0x27,
    WS_VK_DOWN = 0x28,
    WS_VK_INSERT = 0x2D,
    WS_VK_DELETE = 0x2E,
    WS_VK_F1 = 0x70,
    WS_VK_F2,
    WS_VK_F3,
    WS_VK_F4,
    WS_VK_F5,
    WS_VK_F6,
    WS_VK_F7,
    WS_VK_F8,
    WS_VK_F9,
    WS_VK_F10,
    WS_VK_F11,
    WS_VK_F12,
    WS_VK_OEM_COMMA = 0xBC,
    WS_VK_OEM_MINUS = 0xBD,
    WS_VK_OEM_PERIOD = 0xBE,
    WS_VK_PACKET = 0xE7 /* a typed character that has no key of its own */
};

/* Sends a message to a window's procedure now and returns its result (0 for a dead window). */
WS_API ws_param ws_send(ws_hwnd hwnd, int msg, ws_param wparam, ws_param lparam);
/* Queues a message; it is handled by ws_process_messages or a modal loop. A message whose
** window is destroyed before it is handled is dropped. */
WS_API int ws_post(ws_hwnd hwnd, int msg, ws_param wparam, ws_param lparam);
/* Handles the queued messages, also those queued meanwhile, until the queue is empty.
** Returns the number of messages delivered. */
WS_API int ws_process_messages(void);
WS_API int ws_pending_messages(void);

/* ---- windows ------------------------------------------------------------------------------ */

/* Creates a hidden, enabled window. A window without parent is top-level; `owner` (top-level
** windows only) is the window it belongs to. */
WS_API ws_hwnd ws_create_window(const char* class_name, const char* name, ws_hwnd parent, ws_hwnd owner,
                                ws_wndproc proc, void* user);
/* Destroys the window and its children (children first); each gets WS_MSG_DESTROY. */
WS_API int ws_destroy_window(ws_hwnd hwnd);
WS_API int ws_is_window(ws_hwnd hwnd);
WS_API const char* ws_class_name(ws_hwnd hwnd);
WS_API const char* ws_name(ws_hwnd hwnd);
WS_API int ws_set_name(ws_hwnd hwnd, const char* name);
WS_API ws_hwnd ws_parent(ws_hwnd hwnd);
WS_API int ws_set_parent(ws_hwnd hwnd, ws_hwnd parent);
WS_API ws_hwnd ws_owner(ws_hwnd hwnd);
WS_API ws_hwnd ws_top_level(ws_hwnd hwnd);
/* The frame the desktop draws around a top-level window: sizeable (the default), single, a
** dialog's (a title bar with only its close button), a tool window's, or none (no title bar). */
enum { WS_FRAME_SIZEABLE = 0, WS_FRAME_SINGLE = 1, WS_FRAME_DIALOG = 2, WS_FRAME_NONE = 3, WS_FRAME_TOOL = 4 };
WS_API int ws_set_frame(ws_hwnd hwnd, int frame);
WS_API int ws_frame(ws_hwnd hwnd);
/* Children in creation order; returns their number (fills at most `max`). */
WS_API int ws_children(ws_hwnd hwnd, ws_hwnd* out, int max);

/* Showing a top-level window brings it to the front and activates it; hiding the active one
** activates the front-most visible, enabled top-level window left. */
WS_API int ws_show(ws_hwnd hwnd, int visible);
WS_API int ws_is_visible(ws_hwnd hwnd); /* its own flag */
WS_API int ws_is_showing(ws_hwnd hwnd); /* visible with all its ancestors */
WS_API int ws_enable(ws_hwnd hwnd, int enabled);
WS_API int ws_is_enabled(ws_hwnd hwnd);
WS_API int ws_set_bounds(ws_hwnd hwnd, int left, int top, int width, int height);
WS_API int ws_get_bounds(ws_hwnd hwnd, int* left, int* top, int* width, int* height);

WS_API int ws_bring_to_front(ws_hwnd hwnd);
WS_API ws_hwnd ws_active_window(void);
/* Visible top-level windows, front first; returns their number (fills at most `max`). */
WS_API int ws_top_windows(ws_hwnd* out, int max);

/* The focus: one window of the process. Giving it to a window of another top-level window
** activates that one. Each top-level window remembers its last focused window. */
WS_API int ws_set_focus(ws_hwnd hwnd);
WS_API ws_hwnd ws_get_focus(void);
WS_API ws_hwnd ws_last_focus(ws_hwnd top_level);

/* ---- modal loops and the automation driver ------------------------------------------------ */

enum {
    WS_WAIT_MODAL = 1,       /* a modal window waits for input */
    WS_WAIT_MESSAGE_BOX = 2, /* answer with ws_box_answer */
    WS_WAIT_INPUT_BOX = 3,   /* answer with ws_input_answer */
    WS_WAIT_MENU = 4,        /* a pop-up menu is open: ws_menu_choose */
    WS_WAIT_PREVIEW = 5      /* a print preview is open: read or save the document, ws_preview_close */
};

typedef struct ws_wait {
    int kind;                 /* WS_WAIT_... */
    ws_hwnd window;           /* the modal window, or the window that owns the box or menu */
    int depth;                /* number of open modal loops and boxes, this one included */
    const char* text;         /* message box: its text; input box: its prompt */
    const char* caption;      /* box caption */
    int box_kind;             /* message box: WS_MB_... kind */
    int buttons;              /* message box: WS_BTN_... bits */
    const char* default_text; /* input box: the default value */
    int item_count;           /* menu: number of items */
    const char* const* items; /* menu: captions ("-" for a separator) */
    const int* item_flags;    /* menu: WS_MENU_... bits of each item */
    int document;             /* preview: the document shown */
    int preview_view;         /* preview: WS_PREVIEW_... bits it opened with */
} ws_wait;

/* Called whenever the window system waits for the user. The driver performs one user action
** (or answers the box, menu or preview) and returns 1, or returns 0 when it has nothing left. */
typedef int (*ws_driver)(void* user, const ws_wait* wait);
WS_API void ws_set_driver(ws_driver driver, void* user);
WS_API ws_driver ws_get_driver(void** user);

/* Modal loops, driven by the class library: begin disables every other top-level window,
** each wait delivers the queued messages or, with none queued, asks the driver for one user
** action; end enables the windows again. A wait that the driver cannot serve records a
** failure and returns WS_ERR_NO_DRIVER: the caller ends its loop. */
WS_API int ws_modal_begin(ws_hwnd hwnd);
WS_API int ws_modal_wait(ws_hwnd hwnd);
WS_API int ws_modal_end(ws_hwnd hwnd);
WS_API int ws_is_modal(ws_hwnd hwnd);
WS_API int ws_modal_depth(void);

/* Failures of waits that no driver could serve, in order, for the host to report. */
WS_API int ws_failure_count(void);
WS_API const char* ws_failure(int index);
WS_API void ws_clear_failures(void);

/* ---- message boxes, input boxes, pop-up menus --------------------------------------------- */

enum { WS_MB_WARNING = 0, WS_MB_ERROR = 1, WS_MB_INFORMATION = 2, WS_MB_CONFIRMATION = 3, WS_MB_CUSTOM = 4 };
/* Buttons (bits) and answers (the class library's modal results). */
enum {
    WS_BTN_YES = 1,
    WS_BTN_NO = 2,
    WS_BTN_OK = 4,
    WS_BTN_CANCEL = 8,
    WS_BTN_ABORT = 16,
    WS_BTN_RETRY = 32,
    WS_BTN_IGNORE = 64,
    WS_BTN_ALL = 128
};
enum {
    WS_ID_NONE = 0,
    WS_ID_OK = 1,
    WS_ID_CANCEL = 2,
    WS_ID_ABORT = 3,
    WS_ID_RETRY = 4,
    WS_ID_IGNORE = 5,
    WS_ID_YES = 6,
    WS_ID_NO = 7,
    WS_ID_ALL = 8
};

/* Shows a message box and returns the answer. Unanswered (no driver, nothing left, or an
** answer that is not one of its buttons), the box records a failure and returns the answer of
** its Cancel, else No, else OK button. */
WS_API int ws_message_box(ws_hwnd owner, const char* text, const char* caption, int kind, int buttons);
WS_API int ws_box_answer(int answer);

/* Shown message boxes, oldest first: what the user read, and the answer. */
typedef struct ws_box_info {
    const char* text;
    const char* caption;
    int kind;
    int buttons;
    int answer;
} ws_box_info;
WS_API int ws_box_count(void);
WS_API int ws_box_get(int index, ws_box_info* out);

/* Input box: returns 1 with the typed text in *result, or 0 when cancelled (also when no
** driver answered, which records a failure). *result stays valid until the next input box. */
WS_API int ws_input_box(ws_hwnd owner, const char* caption, const char* prompt, const char* default_text,
                        const char** result);
WS_API int ws_input_answer(const char* text, int ok);

/* Pop-up menu: returns the chosen item's index, or -1 when the menu is dismissed. */
enum { WS_MENU_DISABLED = 1, WS_MENU_CHECKED = 2, WS_MENU_SEPARATOR = 4 };
WS_API int ws_track_popup(ws_hwnd owner, int count, const char* const* captions, const int* flags);
WS_API int ws_menu_choose(int index);

/* ---- clipboard, cursor, beep -------------------------------------------------------------- */

WS_API int ws_clipboard_set_text(const char* text);
WS_API const char* ws_clipboard_text(void);

/* Cursor shapes are the class library's codes (0 default, -11 hourglass, ...). */
WS_API int ws_set_cursor(int shape);
WS_API int ws_cursor(void);
WS_API int ws_cursor_history_count(void); /* every change, oldest first */
WS_API int ws_cursor_history(int index);

WS_API int ws_beep(unsigned type);
WS_API int ws_beep_count(void);

/* Clears the histories (message boxes, cursor changes, beeps, failures) and the spool. */
WS_API void ws_reset_logs(void);

/* ---- painting ----------------------------------------------------------------------------- */

/* A drawing surface: a window being painted or a page of a print document. Each window keeps
** what it painted last, as a list of operations that the automation can read. */
typedef int ws_dc;

enum { WS_FONT_BOLD = 1, WS_FONT_ITALIC = 2, WS_FONT_UNDERLINE = 4, WS_FONT_STRIKEOUT = 8 };
enum {
    WS_PAINT_FILL = 1,
    WS_PAINT_FRAME = 2,
    WS_PAINT_TEXT = 3,
    WS_PAINT_LINE = 4,
    WS_PAINT_IMAGE = 5,
    WS_PAINT_MARK = 6 /* one of the desktop's marks (ws_dc_mark), named by its text */
};

typedef struct ws_paint_op {
    int op;                       /* WS_PAINT_... */
    int left, top, right, bottom; /* the rectangle; text: its clip rectangle; line: the ends */
    int x, y;                     /* text: where it starts */
    int color;                    /* fill, frame and line colour; text: font colour (0xBBGGRR) */
    int back_color;               /* text: background fill, -1 transparent */
    const char* text;             /* text; image: its description */
    const char* font_name;
    int font_size;
    int font_style; /* WS_FONT_... bits */
} ws_paint_op;

/* Starts painting a window: its record of painted operations starts empty. */
WS_API ws_dc ws_begin_paint(ws_hwnd hwnd);
WS_API int ws_end_paint(ws_dc dc);
/* Asks the window to paint itself now (a WS_MSG_PAINT when it is showing). */
WS_API int ws_repaint(ws_hwnd hwnd);
WS_API int ws_dc_set_font(ws_dc dc, const char* name, int size, int style, int color);
WS_API int ws_dc_set_brush(ws_dc dc, int color);
/* Clip rectangle; operations are cut to it (an empty rectangle 0,0,0,0 removes it). */
WS_API int ws_dc_set_clip(ws_dc dc, int left, int top, int right, int bottom);
WS_API int ws_dc_fill_rect(ws_dc dc, int left, int top, int right, int bottom);
WS_API int ws_dc_frame_rect(ws_dc dc, int left, int top, int right, int bottom, int color);
WS_API int ws_dc_line(ws_dc dc, int x1, int y1, int x2, int y2, int color);
/* Text at (x, y); with opaque 1 the text's background is filled with the brush. */
WS_API int ws_dc_text_out(ws_dc dc, int x, int y, const char* text, int opaque);
WS_API int ws_dc_image(ws_dc dc, int left, int top, int right, int bottom, const char* description);
/* One of the marks the desktop draws its controls with, filling the rectangle (a mark at its own
** size is one pixel a point of it): "tick" (a check box's, 7 x 7), "dot" (a chosen radio
** button's, 4 x 4), "radio" (a radio button's round sunken box, 12 x 12, its inside in
** back_color), "down", "up" (a drop-down or scroll button's arrow, 7 x 4), "left", "right"
** (4 x 7), "indicator" (a grid's current-row triangle, 5 x 9), "close" (8 x 7), "minimize"
** (6 x 2), "maximize" (9 x 9) (a title bar's buttons). The mark is drawn in color. A mark
** is kept whole when the clip rectangle cuts it (the picture cuts it); an unknown one is refused. */
WS_API int ws_dc_mark(ws_dc dc, int left, int top, int right, int bottom, const char* mark, int color, int back_color);
/* An image with its pixels (`width` x `height`, rows top to bottom, 0x00RRGGBB each), drawn
** scaled to the rectangle; recorded as an image operation with its description. */
WS_API int ws_dc_bitmap(ws_dc dc, int left, int top, int right, int bottom, const char* description,
                        const uint32_t* pixels, int width, int height);

/* ---- measuring text ---- */

/* Text is measured as it is drawn, with the metrics of the face that draws it (the desktop's
** sans, serif and mono fonts are drawn in metric-compatible installed faces): on the screen in
** pixels, a point being 96/72 of a pixel, as a window's picture draws it; on a print page in
** tenths of a millimetre, as the document files draw it. So what a layout measures as fitting is
** what shows and what prints. A width is rounded up to a whole unit, a height to the nearest.
** The faces are loaded when a text is first measured. */
enum { WS_SURFACE_SCREEN = 0, WS_SURFACE_PAGE = 1 };
/* The kind of a drawing surface: WS_SURFACE_PAGE for a page of a document, else the screen. */
WS_API int ws_dc_surface(ws_dc dc);
/* The width and height of text drawn in the font. */
WS_API int ws_text_extent(int surface, const char* font, int size, int style, const char* text, int* width,
                          int* height);
/* The longest start of text, in whole characters, no wider than width: its length in bytes and
** its width. */
WS_API int ws_text_fit(int surface, const char* font, int size, int style, const char* text, int width, int* bytes,
                       int* fit_width);
/* One line of a wrapped text: its bytes in the text (without the blanks or the line break that
** end it), its width and its height. */
typedef struct ws_text_line {
    int start, length;
    int width, height;
} ws_text_line;
/* Breaks text into lines no wider than width: at blanks, inside a word longer than a line, and
** at each line break of the text. Returns the number of lines (-1 on failure) and fills at most
** max_lines of them; an empty text is no lines. */
WS_API int ws_text_wrap(int surface, const char* font, int size, int style, const char* text, int width,
                        ws_text_line* lines, int max_lines);

WS_API int ws_paint_count(ws_hwnd hwnd);
WS_API int ws_paint_get(ws_hwnd hwnd, int index, ws_paint_op* out);

/* A window or a control as its user sees it, written as a PNG file (whole or not at all, as a
** document's files below). The window and every control showing inside it are repainted, and
** what they painted is drawn one pixel a unit, each control cut to its parents' client areas,
** texts in the faces the PDF embeds (a point is 96/72 of a pixel). A top-level window is drawn
** with the desktop's frame, WS_SNAPSHOT_BORDER pixels wide, and a title bar of
** WS_SNAPSHOT_CAPTION pixels holding its caption and buttons, so its client area's corner stands
** at (WS_SNAPSHOT_BORDER, WS_SNAPSHOT_BORDER + WS_SNAPSHOT_CAPTION), unless it has no frame
** (WS_FRAME_NONE): then the picture is its client area alone; a control's picture is its own
** area. A window that is not showing is refused (WS_ERR_STATE). */
enum { WS_SNAPSHOT_BORDER = 3, WS_SNAPSHOT_CAPTION = 18 };
WS_API int ws_snapshot_png(ws_hwnd hwnd, const char* path);

/* ---- print documents, spool and previews -------------------------------------------------- */

/* A document is a list of pages, each a drawing surface. Documents live until ws_reset_logs. */
WS_API int ws_doc_create(const char* title);
WS_API int ws_doc_set_page_size(int doc, int width, int height);
WS_API ws_dc ws_doc_add_page(int doc);
WS_API const char* ws_doc_title(int doc);
WS_API int ws_doc_page_count(int doc);
WS_API int ws_doc_page_size(int doc, int* width, int* height);
WS_API int ws_doc_op_count(int doc, int page);
WS_API int ws_doc_op_get(int doc, int page, int index, ws_paint_op* out);
/* The pixels of an image operation drawn with ws_dc_bitmap (nullptr for any other operation);
** valid while the document lives. */
WS_API const uint32_t* ws_doc_op_pixels(int doc, int page, int index, int* width, int* height);
/* The texts of a page, top to bottom and left to right: the texts of one row (the same top)
** joined by a blank, one row a line. */
WS_API const char* ws_doc_page_text(int doc, int page);
/* Writes the document as text: a header line, then each page's operations, one a line. */
WS_API int ws_doc_save(int doc, const char* path);
/* Sends the document to the printer: it joins the spool. */
WS_API int ws_doc_print(int doc);
WS_API int ws_spool_count(void);
WS_API int ws_spool_doc(int index);
/* Shows the document in a preview and returns when the driver closes it. From the preview the
** driver may read the document, save it, print it (ws_doc_print) and close it. */
WS_API int ws_doc_preview(ws_hwnd owner, int doc);
WS_API int ws_preview_close(void);
/* The same preview opened as the report asks: maximized, zoomed to fit the page. */
enum { WS_PREVIEW_MAXIMIZED = 1, WS_PREVIEW_ZOOM_TO_FIT = 2 };
WS_API int ws_doc_preview_view(ws_hwnd owner, int doc, int view);
WS_API int ws_preview_count(void); /* previews shown so far */
WS_API int ws_preview_doc(int index);
/* Each save writes its file whole or not at all: through a new file in the output's folder,
** moved in place of the output only when every write and the close succeeded, so a failed
** save leaves the file that was there as it was. An output that is a symbolic link or not a
** regular file (a device, a FIFO) is refused. The error names the cause: "cannot write X: no
** space left on device". */
/* Writes the document as a PDF file: each page at the document's page size, a page's
** operations in its units (tenths of a millimetre), texts in their fonts (points), styles,
** colours and places; the desktop's sans fonts drawn with an installed face. */
WS_API int ws_doc_save_pdf(int doc, const char* path);
/* Writes the document as plain text: each page's texts as ws_doc_page_text gives them, the
** pages separated by a form feed. */
WS_API int ws_doc_save_text(int doc, const char* path);

/* ---- automation: what the user sees -------------------------------------------------------- */

/* Finds a window by a path of names separated by '.': within `within`, or (0) starting at the
** front-most top-level window with the first name. Later names are looked for at any depth
** below the window found so far. */
WS_API ws_hwnd ws_find(ws_hwnd within, const char* path);

enum {
    WS_Q_KIND = 1,        /* text: the kind of control as a user sees it: "form", "button",
                           "speedbutton", "toolbutton", "edit", "memo", "label", "combobox",
                           "listbox", "checkbox", "radiobutton", "grid", "panel", "groupbox",
                           "toolbar", "pagecontrol", "tabsheet", "image", "shape", "bevel",
                           "radiogroup" */
    WS_Q_TEXT = 2,        /* text: caption or text */
    WS_Q_CHECKED = 3,     /* int: 1 checked, 0 not */
    WS_Q_ITEM_COUNT = 4,  /* int */
    WS_Q_ITEM = 5,        /* text of item `index` */
    WS_Q_ITEM_INDEX = 6,  /* int: selected item, -1 none */
    WS_Q_ROW_COUNT = 7,   /* grid: data rows */
    WS_Q_COL_COUNT = 8,   /* grid: visible columns */
    WS_Q_CELL = 9,        /* grid: text of (index = row, index2 = column); row -1: the titles */
    WS_Q_ROW = 10,        /* grid: current row */
    WS_Q_COL = 11,        /* grid: current column */
    WS_Q_FONT = 12,       /* font: fills the query's font fields */
    WS_Q_COLOR = 13,      /* int: background colour */
    WS_Q_READONLY = 14,   /* int */
    WS_Q_SEL_START = 15,  /* int: caret position in code points */
    WS_Q_SEL_LENGTH = 16, /* int */
    WS_Q_HINT = 17,       /* text */
    WS_Q_CLASS = 18       /* text: the class library's class name */
};

typedef struct ws_query {
    int what;          /* WS_Q_... */
    int index, index2; /* arguments */
    int handled;       /* set by the window procedure when it answers */
    ws_param value;    /* integer answers */
    const char* text;  /* text answers: set through ws_query_set_text */
    const char* font_name;
    int font_size, font_style, font_color;
} ws_query;

/* Used by window procedures to answer a query: copies the text into the query. */
WS_API void ws_query_set_text(ws_query* q, const char* text);

/* Asks a window; returns WS_OK when it answered. */
WS_API int ws_query_window(ws_hwnd hwnd, ws_query* q);
/* Shortcuts: a text answer ("" when unanswered), an integer answer (`fallback` when unanswered). */
WS_API const char* ws_ui_text(ws_hwnd hwnd, int what, int index, int index2);
WS_API ws_param ws_ui_int(ws_hwnd hwnd, int what, int index, int index2, ws_param fallback);

/* ---- automation: acting as the user --------------------------------------------------------- */

enum {
    WS_ACT_CHOOSE_ITEM = 1,   /* index: item to choose (list, combo box, lookup box, radio group) */
    WS_ACT_GRID_TITLE = 2,    /* index2: column whose title is clicked */
    WS_ACT_GRID_CELL = 3,     /* index, index2: row and column clicked */
    WS_ACT_GRID_CELL_DBL = 4, /* double click on a cell */
    WS_ACT_DROP_DOWN = 5      /* opens and closes the drop-down list without a choice */
};

typedef struct ws_action {
    int what; /* WS_ACT_... */
    int index, index2;
    int handled; /* set by the window procedure when it performs the action */
} ws_action;

/* A key pressed and released: WS_MSG_KEYDOWN to the focused window (or the active window
** when nothing has the focus), then, unless the key was consumed, WS_MSG_CHAR with the
** character the key gives. */
WS_API int ws_key(int vk, int shift);
/* Types text, one key press per character (so key filters see every character). */
WS_API int ws_type(const char* utf8);
/* A left click in the middle of the window, or at (x, y) in its client coordinates. */
WS_API int ws_click(ws_hwnd hwnd);
WS_API int ws_click_at(ws_hwnd hwnd, int x, int y, int shift);
WS_API int ws_double_click(ws_hwnd hwnd);
WS_API int ws_context_menu(ws_hwnd hwnd);
/* Actions performed through the control's window procedure. */
WS_API int ws_act(ws_hwnd hwnd, int what, int index, int index2);
/* Closes a top-level window from its title bar (WS_MSG_CLOSE). */
WS_API int ws_close(ws_hwnd hwnd);
/* Whether the user can reach the window: it and its ancestors showing and enabled, and its
** top-level window not disabled by a modal loop. */
WS_API int ws_can_input(ws_hwnd hwnd);

/* ---- automation: grid pack views; the print dialog ----------------------------------------- */

/* More grid queries. Columns are counted as in WS_Q_CELL (visible ones) unless said. */
enum {
    WS_Q_FOOTER = 19,       /* text: the footer under visible column index2 ("" when none) */
    WS_Q_CELL_COLORS = 20,  /* cell (index, index2) as drawn: value = background, font_color =
                             font colour (0xBBGGRR) */
    WS_Q_CELL_CHECKED = 21, /* int: check state of cell (index, index2): 0, 1, 2 grayed;
                             unanswered for a cell that shows no check box */
    WS_Q_COLUMN_COUNT = 22, /* int: every column, hidden ones included */
    WS_Q_COLUMN = 23,       /* column index2 of every column: text = caption, value = 1 visible,
                             0 hidden */
    WS_Q_TOP_INDEX = 25,    /* int: the first item, line or grid row drawn (scrolled to) */
    WS_Q_LEFT_COL = 26      /* int: the first scrolling column a grid draws (visible ones from 0) */
};

/* The print dialog of a report: the driver answers print or cancel. */
enum { WS_WAIT_PRINT_DIALOG = 6 }; /* answer with ws_print_dialog_answer; wait.caption: title */
/* Shows the print dialog and returns WS_ID_OK (print) or WS_ID_CANCEL. Unanswered (no driver,
** nothing left), it records a failure and returns WS_ID_CANCEL. */
WS_API int ws_print_dialog(ws_hwnd owner, const char* title);
WS_API int ws_print_dialog_answer(int print);
WS_API int ws_print_dialog_count(void); /* print dialogs shown so far */

#ifdef __cplusplus
}
#endif

#endif  // TAVRO_WS_H
