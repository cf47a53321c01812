// Window definitions as data: a window's title, size, frame and placement,
// and its controls declared by kind, name, text, place and size in dialog
// units, picture, tip, font and colours.
#pragma once

#include <cstdint>
#include <vector>

namespace ven {

enum class Kind : uint8_t {
    Prompt,    // a label
    String,    // text shown, not typed (may be bound, with a picture)
    Entry,     // one line typed through a picture
    Text,      // several lines of text
    Spin,      // a number, date or time stepped by arrows within low..high
    Check,     // 1 ticked, 0 not
    Option,    // the frame of a group of radios; bound to the chosen radio's value
    Radio,     // one choice of the option named as its parent
    Button,
    List,      // a table of rows (a browse list's view)
    Combo,     // a drop list; `text` holds its choices separated by "|"
    Sheet,     // tabs; its tabs name it as parent
    Tab,       // one tab; controls naming it as parent show only while it is chosen
    Image,     // the picture file named in `icon`
    Progress,  // a bar over low..high (0..100 when both are 0)
    Group,     // a framed group
    Region,    // an invisible area that takes clicks; heard as MouseIn when the mouse enters it
    Line,      // a line from (x, y) to (x + w, y + h); w and h may be negative
};

// Control flags.
enum : uint32_t {
    Default = 1u << 0,   // the button that Enter presses
    Hidden = 1u << 1,
    Disabled = 1u << 2,
    ReadOnly = 1u << 3,
    Password = 1u << 4,  // typed text shows as asterisks
    HelpButton = 1u << 5, // opens the window's help topic
    AlignRight = 1u << 6,
    Required = 1u << 7,   // a form's OK refuses it blank (message "Mandatory")
    Upper = 1u << 8,      // typed text becomes upper case
    Capitalize = 1u << 9, // typed text gets each word's first letter in upper case
};

// The Shift, Alt and Ctrl steps of a spin's Up key (Down steps back). A
// stepped value is rounded to the nearest multiple of `snap` (a time's
// to the whole five minutes: 1 is midnight), an upward step stops at
// `cap` and a downward one at the control's low; 0 leaves each out.
struct StepKeys {
    int64_t shift = 0, alt = 0, ctrl = 0;
    int64_t snap = 0;
    int64_t cap = 0;
};
// A time spin's keys: Shift 5 minutes, Alt 10, Ctrl an hour, on the five minutes.
inline constexpr StepKeys kTimeStepKeys{.shift = 30000, .alt = 60000, .ctrl = 360000, .snap = 30000};

inline constexpr uint32_t kNoColor = 0xFFFFFFFFu;

struct FontDef {
    const char* family = nullptr;  // nullptr: the window's (or the application's) font
    int points = 0;
    bool bold = false;
    bool italic = false;
};

// One control. Coordinates and sizes are dialog units of the window's font.
struct ControlDef {
    const char* name;            // the name the window's code finds it by
    Kind kind;
    const char* text = "";       // caption, prompt or button text ("&" marks the mnemonic)
    int x = 0, y = 0, w = 0, h = 0;
    const char* parent = "";     // the tab, option or group it belongs to
    const char* picture = "";    // display and entry picture ("D06-B", "n03B", "s40"); a text box's size ("s2048")
    const char* tip = "";
    const char* use = "";        // a form's record field ("DRY:LEGEND"); a radio's value
    const char* icon = "";       // button icon or image file
    int64_t low = 0, high = 0;   // spin and progress range
    uint32_t flags = 0;
    uint8_t closes = 0;          // a button that closes the window with this response
    FontDef font{};
    uint32_t color = kNoColor;   // text colour 0xRRGGBB
    uint32_t background = kNoColor;
    int stroke = 1;              // a line's width in pixels
    int64_t step = 0;            // a spin's arrow step (0: one)
    const StepKeys* keys = nullptr;  // a spin's Shift/Alt/Ctrl steps
};

// How a top-level window is framed.
enum class Frame : uint8_t {
    Normal,   // a title bar with the window system's buttons
    NoTitle,  // a border without a title bar
    Tool,     // no frame at all, no task-bar entry, above the other windows
};

// Where a top-level window opens (a saved placement, restored afterwards,
// still wins). Every placement keeps the window on the screen's available area.
enum class Placement : uint8_t {
    Default,  // where the window system puts it
    Fixed,    // at the definition's x, y (dialog units from the area's top left)
    Centred,  // in the middle of the area
};

struct WindowDef {
    const char* title;
    int w = 0, h = 0;            // dialog units
    const char* icon = "";
    FontDef font{};
    bool mdi = false;            // a child of the frame
    bool resizable = false;      // controls keep their relative places when it is resized;
                                 // otherwise the largest list takes the change of size
    int timer = 0;               // the window's timer in hundredths of a second, 0 none
    Frame frame = Frame::Normal;
    bool onTop = false;          // stays above the other windows
    Placement placement = Placement::Default;
    int x = 0, y = 0;            // a fixed placement, dialog units
    // A status bar of zones under the controls: each zone's width in dialog
    // units, -1 for a zone that takes the rest.
    std::vector<int> statusZones = {};
    std::vector<ControlDef> controls = {};
};

} // namespace ven
