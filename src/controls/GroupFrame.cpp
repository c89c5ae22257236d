// GroupFrame: properties, saved settings, themes, presets and the paint pass.
// The style bodies are in GroupFrameStyles.cpp.

#include "controls/GroupFrame.h"

#include "controls/ControlMath.h"
#include "controls/MouseCodes.h"
#include "controls/OleColor.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

using ControlMath::roundHalfEven;

namespace {

// 700 by 400 twips, the smallest frame.
constexpr int kMinWidth = 47, kMinHeight = 27;

// The families are tried in the order given, so the face wanted most comes first and the later
// ones stand in where it is not installed.
QFont storedFont(const QStringList &families, double points, bool bold)
{
    QFont f;
    f.setFamilies(families);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont kaiFont(double points, bool bold)
{
    return storedFont({QStringLiteral("標楷體"), QStringLiteral("DFKai-SB"), QStringLiteral("AR PL UKai TW"),
                       QStringLiteral("Noto Serif CJK TC"), QStringLiteral("Noto Sans CJK TC")},
                      points, bold);
}

// One frame's settings, looked up by the class name of its window together with its instance name.
// Both are needed, since a window can hold several frames, as Frm_user_viptemp does. A key left
// out of the settings takes its default in ReadProperties.
struct StoredFrame {
    const char *window;
    const char *instance;
    PropertyBag settings;
};

// Each frame as its window was designed. The captions are the texts the shop
// sees: the designer stored filler after several of them, which the old
// drawing cut off with the caption's tail.
const QList<StoredFrame> &storedFrames()
{
    // Built on the first call and kept from then on. At namespace scope the fonts would be made
    // before main has created the application object. Colours are written blue, green, red:
    // 0x00FAE8DC is red DC, green E8, blue FA.
    static const QList<StoredFrame> frames = {
        {"Frm_bk_status", "GroupFrame1",
         {{"BackColor", 0x00C8D0D4u}, {"FillColor", 0x00C8D0D4u}, {"Style", 1}, {"Caption", QString()},
          {"Font", kaiFont(14.25, false)}, {"ThemeColor", 2}, {"HeaderStyle", 1}}},
        {"Frm_shop_co", "GroupFrame1",
         {{"FrameColor", 0x00404040u}, {"BackColor", 0x00C8D0D4u}, {"FillColor", 0x00FAE8DCu},
          {"TextBoxColor", 0x00B0EFF0u}, {"Style", 2}, {"RoundedCornerTxtBox", true},
          {"Caption", QStringLiteral("會員{購物列表}")}, {"TextColor", 0x00C00000u}, {"Font", kaiFont(15.75, true)},
          {"ColorFrom", 0x00C0C0C0u}}},
        {"Frm_user_bk", "GroupFrame1", {{"FillColor", 0x00E0FFFFu}, {"Style", 4}, {"Caption", QString()}}},
        {"Frm_user_csbkdir", "GroupFrame1",
         {{"BackColor", 0x00C8D0D4u}, {"FillColor", 0x00E0FFFFu}, {"TextBoxColor", 0x00B0EFF0u}, {"Style", 3},
          {"Caption", QString(5, QChar(0x3000))}, {"Alignment", 0}, {"Font", kaiFont(14.25, true)}}},
        {"Frm_user_shoplog", "GroupFrame1",
         {{"FrameColor", 0x00FFFFFFu}, {"BackColor", 0x00C8D0D4u}, {"FillColor", 0x00C0FFFFu},
          {"TextBoxColor", 0x00008000u}, {"Style", 5}, {"Caption", QStringLiteral("代購未取書列表")},
          {"TextColor", 0x00FFFFFFu}, {"Alignment", 0}, {"Font", storedFont({QStringLiteral("Arial")}, 11.25, true)}}},
        {"Frm_user_viptellme", "GroupFrame1",
         {{"BackColor", 0x00C8D0D4u}, {"FillColor", 0x00E0FFFFu}, {"TextBoxColor", 0x00B0EFF0u}, {"Style", 3},
          {"Caption", QStringLiteral("卡號： ")}, {"Alignment", 0},
          {"Font", storedFont({QStringLiteral("Arial")}, 9.75, false)}}},
        {"Frm_user_viptemp", "GroupFrame1",
         {{"FrameColor", 0x006A6A6Au}, {"BackColor", 0x00C8D0D4u}, {"FillColor", 0x00C8D0D4u},
          {"TextBoxColor", 0x00B0EFF0u}, {"Style", 2}, {"RoundedCornerTxtBox", true}, {"Caption", QString()}}},
        {"Frm_user_viptemp", "GroupFrame2",
         {{"BackColor", 0x00C8D0D4u}, {"FillColor", 0x00C8D0D4u}, {"Style", 1}, {"Caption", QString()},
          {"Font", storedFont({QStringLiteral("新細明體"), QStringLiteral("PMingLiU"), QStringLiteral("Noto Sans CJK TC")},
                              8.25, false)}}},
    };
    return frames;
}

// A value that cannot be converted comes out as 0, which is black when used as a colour.
quint32 uintOf(const QVariant &v)
{
    return v.toUInt();
}

}  // namespace

// Numbers without a case, 1 among them, share the default set. ApplyTheme handles theme 5 itself
// and does not ask here for it.
GroupFrame::Theme GroupFrame::themeColours(int theme)
{
    switch (theme) {
    case 0: return {0x00E2A981, 0x00FEECDD, 0x00800000};
    case 2: return {0x008FC5B5, 0x00E1F9F7, 0x00385D3F};
    case 3: return {0x00ABC2C2, 0x00F2F8F8, 0x00739191};
    case 4: return {0x0001ACD9, 0x00A5EFFF, 0x001E5B75};
    default: return {0x00B49799, 0x00FBF4F4, 0x006F4B4B};
    }
}

// Resolves a colour number to a plain one once, so the fields hold fixed colours and the drawing
// need not look them up. A number that oleColor cannot resolve becomes 0xFFFFFFFF.
quint32 GroupFrame::TranslateColor(quint32 ole)
{
    const QColor c = oleColor(ole);
    return c.isValid() ? toOleColor(c) : 0xFFFFFFFFu;
}

// Packs the layout into Windows text flags: 0x10 wraps, 0x20 keeps one line, 0x04 centres
// vertically, 0x02 aligns right and 0x01 centres. Alignment 0 is left, 1 right and anything else
// centred, so a centred caption gives 0x25, or 0x15 in StylePanel. Redraw reads only the two
// alignment bits back and tests the style itself for wrapping.
int GroupFrame::textFormat(int style, int alignment)
{
    const int align = alignment == 0 ? 0x00 : alignment == 1 ? 0x02 : 0x01;
    return (style == StylePanel ? 0x10 | 0x04 : 0x20 | 0x04) | align;
}

// Leaves a frame that can be used without any stored settings: its instance name as caption and
// the host's background as both back and fill colour, so that it blends in. ReadProperties may
// replace all of this afterwards.
GroupFrame::GroupFrame(const QString &instance, QWidget *parent) : QWidget(parent), m_instance(instance)
{
    setObjectName(instance);
    setMinimumSize(kMinWidth, kMinHeight);
    // Creation, then what the designer gives a new frame.
    m_font = parent ? parent->font() : QWidget::font();
    ApplyTheme();
    m_caption = instance;
    m_backColor = m_fillColor = TranslateColor(hostBackground());
    SetTextFormat();
    SetDisabledColors();
}

// The window colour of the parent, or of the frame itself when it has no parent. It is read afresh
// on each call, so it follows the palette of the moment.
quint32 GroupFrame::hostBackground() const
{
    const QWidget *host = parentWidget();
    return toOleColor((host ? host->palette() : palette()).color(QPalette::Window));
}

// Looks for an exact, case-sensitive match of both names. The result is an empty bag when there is
// none, and found tells that apart from a stored frame with no settings; found may be null.
PropertyBag GroupFrame::storedSettings(const QString &window, const QString &instance, bool *found)
{
    for (const StoredFrame &f : storedFrames())
        if (window == QLatin1String(f.window) && instance == QLatin1String(f.instance)) {
            if (found)
                *found = true;
            return f.settings;
        }
    if (found)
        *found = false;
    return {};
}

// Creates a frame and gives it the settings stored for it; without an entry it keeps the look from
// the constructor. The lookup goes by the window's class even when another parent holds the frame,
// so window must not be null. The host owns the frame as its Qt parent.
GroupFrame *GroupFrame::placed(QWidget *window, const QString &instance, QWidget *parent)
{
    QWidget *host = parent ? parent : window;
    auto *frame = new GroupFrame(instance, host);
    bool found = false;
    // The class name is that of the object as built so far: called from a window's constructor it
    // names that class, not one derived from it.
    const PropertyBag bag = storedSettings(QString::fromLatin1(window->metaObject()->className()), instance, &found);
    if (found)
        frame->ReadProperties(bag);
    return frame;
}

// Fills the fields straight from the bag, so no PropertyChanged goes out and no style preset
// overwrites the stored colours. The derived values are worked out after the fields, and a single
// Redraw ends it. The defaults are the same as in WriteProperties and must be changed in both
// places together.
void GroupFrame::ReadProperties(const PropertyBag &bag)
{
    const quint32 host = hostBackground();
    const QFont hostFont = parentWidget() ? parentWidget()->font() : QWidget::font();
    m_frameColor = uintOf(bag.ReadProperty(QStringLiteral("FrameColor"), 0u));
    m_backColor = uintOf(bag.ReadProperty(QStringLiteral("BackColor"), host));
    m_fillColor = uintOf(bag.ReadProperty(QStringLiteral("FillColor"), host));
    m_textBoxColor = uintOf(bag.ReadProperty(QStringLiteral("TextBoxColor"), 0x00FFFFFFu));
    m_shadow = bag.ReadProperty(QStringLiteral("TxtBoxShadow"), 0).toInt();
    m_style = bag.ReadProperty(QStringLiteral("Style"), 1).toInt();
    m_rounded = bag.ReadProperty(QStringLiteral("RoundedCorner"), true).toBool();
    m_enabled = bag.ReadProperty(QStringLiteral("Enabled"), true).toBool();
    m_roundedBox = bag.ReadProperty(QStringLiteral("RoundedCornerTxtBox"), false).toBool();
    m_caption = bag.ReadProperty(QStringLiteral("Caption"), m_instance).toString();
    m_textBoxHeight = bag.ReadProperty(QStringLiteral("TextBoxHeight"), 22).toInt();
    m_textColor = uintOf(bag.ReadProperty(QStringLiteral("TextColor"), 0u));
    m_alignment = bag.ReadProperty(QStringLiteral("Alignment"), 2).toInt();
    m_iconAlignment = bag.ReadProperty(QStringLiteral("IconAlignment"), 0).toInt();
    // Kept aside because CopyFont takes over only some of its attributes into m_font.
    const QFont font = bag.ReadProperty(QStringLiteral("Font"), hostFont).value<QFont>();
    m_picture = bag.ReadProperty(QStringLiteral("Picture"), QPixmap()).value<QPixmap>();
    m_iconSize = bag.ReadProperty(QStringLiteral("IconSize"), 16).toInt();
    m_themeColor = bag.ReadProperty(QStringLiteral("ThemeColor"), 0).toInt();
    m_colorFrom = uintOf(bag.ReadProperty(QStringLiteral("ColorFrom"), 0x009E9EFFu));
    m_colorTo = uintOf(bag.ReadProperty(QStringLiteral("ColorTo"), 0x00F0F0FFu));
    m_headerStyle = bag.ReadProperty(QStringLiteral("HeaderStyle"), 0).toInt();
    m_gradientHeaderStyle = bag.ReadProperty(QStringLiteral("GradientHeaderStyle"), 0).toInt();

    // These need the fields above: the text format comes from style and alignment, and theme 5
    // takes its colours from ColorFrom, ColorTo and FrameColor.
    SetTextFormat();
    CopyFont(font);
    ApplyTheme();
    SetDisabledColors();
    Redraw();
}

// The counterpart of ReadProperties, with the same keys and defaults. The defaults for back
// colour, fill colour and font are those of the host at this moment, not those at the time of
// loading.
PropertyBag GroupFrame::WriteProperties() const
{
    const quint32 host = hostBackground();
    const QFont hostFont = parentWidget() ? parentWidget()->font() : QWidget::font();
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("FrameColor"), m_frameColor, 0u);
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, host);
    bag.WriteProperty(QStringLiteral("FillColor"), m_fillColor, host);
    bag.WriteProperty(QStringLiteral("TextBoxColor"), m_textBoxColor, 0x00FFFFFFu);
    bag.WriteProperty(QStringLiteral("TxtBoxShadow"), m_shadow, 0);
    bag.WriteProperty(QStringLiteral("Style"), m_style, 1);
    bag.WriteProperty(QStringLiteral("RoundedCorner"), m_rounded, true);
    bag.WriteProperty(QStringLiteral("Enabled"), m_enabled, true);
    bag.WriteProperty(QStringLiteral("RoundedCornerTxtBox"), m_roundedBox, false);
    bag.WriteProperty(QStringLiteral("Caption"), m_caption, m_instance);
    bag.WriteProperty(QStringLiteral("TextBoxHeight"), m_textBoxHeight, 22);
    bag.WriteProperty(QStringLiteral("TextColor"), m_textColor, 0u);
    bag.WriteProperty(QStringLiteral("Alignment"), m_alignment, 2);
    bag.WriteProperty(QStringLiteral("IconAlignment"), m_iconAlignment, 0);
    bag.WriteProperty(QStringLiteral("Font"), m_font, hostFont);
    // A picture has no default to compare with, so the key is written only when there is one;
    // reading a bag without it gives a null pixmap.
    if (!m_picture.isNull())
        bag.WriteProperty(QStringLiteral("Picture"), m_picture);
    bag.WriteProperty(QStringLiteral("IconSize"), m_iconSize, 16);
    bag.WriteProperty(QStringLiteral("ThemeColor"), m_themeColor, 0);
    bag.WriteProperty(QStringLiteral("ColorFrom"), m_colorFrom, 0x009E9EFFu);
    bag.WriteProperty(QStringLiteral("ColorTo"), m_colorTo, 0x00F0F0FFu);
    bag.WriteProperty(QStringLiteral("HeaderStyle"), m_headerStyle, 0);
    bag.WriteProperty(QStringLiteral("GradientHeaderStyle"), m_gradientHeaderStyle, 0);
    return bag;
}

// Tells listeners which stored setting has changed. The key is the name used in the property bag,
// so the two must stay spelled alike.
void GroupFrame::mark(const QString &key)
{
    emit PropertyChanged(key);
}

void GroupFrame::setFrameColor(quint32 ole)
{
    m_frameColor = TranslateColor(ole);
    // Theme 5 is built from the frame's own colours, so its border follows FrameColor at once.
    // Other themes keep their fixed border.
    if (m_themeColor == 5)
        m_themeBorder = m_frameColor;
    mark(QStringLiteral("FrameColor"));
    Redraw();
}

void GroupFrame::setFillColor(quint32 ole)
{
    m_fillColor = TranslateColor(ole);
    mark(QStringLiteral("FillColor"));
    Redraw();
}

void GroupFrame::setRoundedCornerTxtBox(bool on)
{
    m_roundedBox = on;
    mark(QStringLiteral("RoundedCornerTxtBox"));
    Redraw();
}

// Sets the frame's own flag, which picks the disabled colours in Redraw, and hands the state on to
// the children; the frame's widget state is not touched. QWidget::setEnabled is not virtual, so a
// call through a QWidget pointer does not come here.
void GroupFrame::setEnabled(bool on)
{
    m_enabled = on;
    mark(QStringLiteral("Enabled"));
    Redraw();
    PropagateEnabled(on);
}

void GroupFrame::setTxtBoxShadow(int shadow)
{
    m_shadow = shadow;
    mark(QStringLiteral("TxtBoxShadow"));
    Redraw();
}

void GroupFrame::setRoundedCorner(bool on)
{
    m_rounded = on;
    mark(QStringLiteral("RoundedCorner"));
    Redraw();
}

void GroupFrame::setCaption(const QString &caption)
{
    m_caption = caption;
    Redraw();
}

void GroupFrame::setAlignment(int alignment)
{
    m_alignment = alignment;
    // Has to come before Redraw, which takes the alignment of the text from m_textFormat and not
    // from m_alignment.
    SetTextFormat();
    mark(QStringLiteral("Alignment"));
    Redraw();
}

// The preset replaces colours, alignment and text box height, so values a caller wants to keep
// must be set after the style.
void GroupFrame::setStyle(int style)
{
    m_style = style;
    mark(QStringLiteral("Style"));
    ApplyStylePreset();
    Redraw();
}

void GroupFrame::setTextBoxHeight(int height)
{
    m_textBoxHeight = height;
    mark(QStringLiteral("TextBoxHeight"));
    Redraw();
}

void GroupFrame::setTextColor(quint32 ole)
{
    m_textColor = TranslateColor(ole);
    mark(QStringLiteral("TextColor"));
    Redraw();
}

void GroupFrame::setTextBoxColor(quint32 ole)
{
    m_textBoxColor = TranslateColor(ole);
    mark(QStringLiteral("TextBoxColor"));
    Redraw();
}

void GroupFrame::setBackColor(quint32 ole)
{
    m_backColor = TranslateColor(ole);
    mark(QStringLiteral("BackColor"));
    Redraw();
}

// Does not draw: setFont and ReadProperties each redraw once they are done.
void GroupFrame::CopyFont(const QFont &font)
{
    // Bold, italic, face and size; underline, strike-out and weight stay the frame's own.
    m_font.setBold(font.bold());
    m_font.setItalic(font.italic());
    // A font described by a list of families keeps the whole list, so its fallback faces survive
    // the copy; one without a list passes on its single family name.
    if (font.families().isEmpty())
        m_font.setFamily(font.family());
    else
        m_font.setFamilies(font.families());
    m_font.setPointSizeF(font.pointSizeF());
}

void GroupFrame::setFont(const QFont &font)
{
    CopyFont(font);
    mark(QStringLiteral("Font"));
    Redraw();
}

void GroupFrame::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    mark(QStringLiteral("Picture"));
    Redraw();
}

void GroupFrame::setIconSize(int size)
{
    m_iconSize = size;
    mark(QStringLiteral("IconSize"));
    Redraw();
}

void GroupFrame::setIconAlignment(int alignment)
{
    m_iconAlignment = alignment;
    mark(QStringLiteral("IconAlignment"));
    Redraw();
}

void GroupFrame::setThemeColor(int theme)
{
    // The same number again causes neither a redraw nor a signal.
    if (theme == m_themeColor)
        return;
    m_themeColor = theme;
    ApplyTheme();
    Redraw();
    mark(QStringLiteral("ThemeColor"));
}

void GroupFrame::setColorFrom(quint32 ole)
{
    m_colorFrom = TranslateColor(ole);
    // Only theme 5 draws with ColorFrom and ColorTo. Under another theme the new colour is stored
    // and comes into use when theme 5 is chosen, through ApplyTheme.
    if (m_themeColor == 5)
        m_themeDark = m_colorFrom;
    mark(QStringLiteral("ColorFrom"));
    Redraw();
}

void GroupFrame::setColorTo(quint32 ole)
{
    m_colorTo = TranslateColor(ole);
    if (m_themeColor == 5)
        m_themeLight = m_colorTo;
    mark(QStringLiteral("ColorTo"));
    Redraw();
}

void GroupFrame::setHeaderStyle(int header)
{
    m_headerStyle = header;
    mark(QStringLiteral("HeaderStyle"));
    Redraw();
}

void GroupFrame::setGradientHeaderStyle(int kind)
{
    m_gradientHeaderStyle = kind;
    mark(QStringLiteral("GradientHeaderStyle"));
    Redraw();
}

// Works out the three theme colours Redraw uses for an enabled frame. It does not draw, so callers
// redraw afterwards.
void GroupFrame::ApplyTheme()
{
    if (m_themeColor == 5) {
        m_themeDark = m_colorFrom;
        m_themeLight = m_colorTo;
        m_themeBorder = m_frameColor;
        return;
    }
    const Theme t = themeColours(m_themeColor);
    m_themeDark = t.dark;
    m_themeLight = t.light;
    m_themeBorder = t.border;
}

// Gives a newly chosen style its usual look by overwriting the fields. StyleBandPanel,
// StyleGripPanel and StylePanel leave the fill colour as it was; the other styles listed set it.
void GroupFrame::ApplyStylePreset()
{
    // Stored as they are: no key is marked and the theme colours stay those in use.
    const quint32 host = TranslateColor(hostBackground());
    switch (m_style) {
    case StyleClassic:
    case StyleLine:
        m_textColor = 0x00CF3603, m_frameColor = 0x00C3C3C3, m_textBoxColor = 0x00FFFFFF, m_alignment = 0;
        m_fillColor = host;
        break;
    case StyleBandPanel:
        m_textColor = 0, m_frameColor = 0, m_textBoxColor = 0x00FFFFFF, m_alignment = 2, m_themeColor = 0;
        break;
    case StyleTextBox:
        m_textColor = 0, m_frameColor = 0x006A6A6A, m_textBoxColor = 0x00B0EFF0, m_alignment = 2;
        m_fillColor = host, m_roundedBox = true;
        break;
    case StyleHeader:
        m_textColor = 0, m_frameColor = 0, m_textBoxColor = 0x00B0EFF0, m_alignment = 2, m_fillColor = 0x00E0FFFF;
        m_rounded = true, m_roundedBox = false, m_gradientHeaderStyle = 1, m_headerStyle = 0;
        break;
    case StyleGripPanel:
        m_textColor = 0, m_frameColor = 0, m_textBoxColor = 0x00FFFFFF, m_alignment = 2;
        m_themeColor = 0, m_gradientHeaderStyle = 0, m_headerStyle = 0;
        break;
    case StyleTab:
        m_textColor = 0x00FFFFFF, m_frameColor = 0x000000C0, m_textBoxColor = 0x000000C0, m_alignment = 0;
        m_fillColor = host;
        break;
    case StyleRoundTab:
        m_textColor = 0x00FFFFFF, m_frameColor = 0x00A60000, m_textBoxColor = 0x00A60000, m_alignment = 0;
        m_fillColor = host;
        break;
    case StylePanel:
        m_textColor = 0, m_frameColor = 0, m_textBoxColor = 0x00FFFFFF, m_alignment = 2;
        m_themeColor = 0, m_gradientHeaderStyle = 2, m_headerStyle = 1;
        break;
    // An unknown style changes nothing, not even the text box height below.
    default: return;
    }
    m_textBoxHeight = 22;
    // Both inputs of the format may have changed by now, the style in setStyle and the alignment
    // in the switch.
    SetTextFormat();
}

void GroupFrame::SetTextFormat()
{
    m_textFormat = textFormat(m_style, m_alignment);
}

// The colours Redraw passes on in place of the frame's own while it is disabled. Light and dark
// are the same, so a gradient between them comes out flat. They are taken at construction and on
// each ReadProperties.
void GroupFrame::SetDisabledColors()
{
    m_disFrame = TranslateColor(0x8000000B);
    m_disTextBox = TranslateColor(0x80000016);
    m_disFill = TranslateColor(hostBackground());
    m_disLight = m_disDark = TranslateColor(0x8000000F);
    m_disBorder = TranslateColor(0x8000000B);
}

// Reaches direct children only; widgets further down follow through Qt when their parent is
// disabled as a widget.
void GroupFrame::PropagateEnabled(bool on)
{
    // A control with an Enabled flag of its own (the program's buttons) takes
    // it there; any other control is enabled or disabled as a widget.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->metaObject()->indexOfProperty("Enabled") >= 0)
            child->setProperty("Enabled", on);
        else
            child->QWidget::setEnabled(on);
    }
}

// No value means an unshaped frame: it becomes an empty region, and the mask is cleared. Only a
// real change raises m_shapeChanges.
void GroupFrame::applyShape(const std::optional<QRegion> &shape)
{
    // Setting the same shape again would make the window system repaint the
    // frame, which repaints it again: the shape changes only with it.
    const QRegion want = shape.value_or(QRegion());
    if (want == m_shape && size() == m_shapeSize)
        return;
    m_shape = want;
    m_shapeSize = size();
    ++m_shapeChanges;
    if (want.isEmpty())
        clearMask();
    else
        setMask(want);
}

// Keeps a margin of 4 at the sides and the bottom and works out the top one from the style. With a
// text box height of 22, StyleTextBox gives 26; a round tab 20 high gives 26 + 2 = 28. Styles
// without a case keep 4.
void GroupFrame::keepControlsInBody(const FramePass &pass)
{
    // A layout on the frame places its controls below the header or caption.
    const int B = FrameStyles::BandHeight;
    int top = 4;
    switch (m_style) {
    case StyleClassic:
    case StyleLine: top = m_caption.isEmpty() ? 4 : m_captionHeight + 2; break;
    case StyleBandPanel: top = 2 * B + pass.TBH + 4; break;
    case StyleTextBox:
    case StyleHeader: top = pass.TBH + 4; break;
    case StyleGripPanel: top = 2 * B + pass.TBH + 4; break;
    case StyleTab: top = FrameStyles::tabSize(pass, width()).height() + 4; break;
    case StyleRoundTab: top = roundHalfEven(1.3 * FrameStyles::tabSize(pass, width()).height()) + 2; break;
    default: break;
    }
    const QMargins want(4, top, 4, 4);
    if (contentsMargins() != want)
        setContentsMargins(want);
}

// Draws the whole frame into an image and keeps it in m_surface; paintEvent only copies that. The
// steps depend on each other: measure the caption, fill the pass, let the style draw its body,
// make room for the icon, then draw caption and icon on top. Whatever changes the look has to end
// up here.
void GroupFrame::Redraw()
{
    // An image without an area cannot be painted on. The resize event brings the frame back here
    // once it has a size.
    if (width() <= 0 || height() <= 0)
        return;
    QImage img(size(), QImage::Format_RGB32);
    img.fill(FrameColour::plain(m_backColor));
    FramePass pass;
    {
        // The canvas lives only inside this block, so it is gone before the finished image is
        // handed to m_surface.
        FrameCanvas c(img);
        // Without a caption, width and height stay as last measured; captionEmpty in the pass and
        // the test in keepControlsInBody show that they do not count.
        if (!m_caption.isEmpty()) {
            const QFontMetricsF fm(m_font);
            m_captionWidth = roundHalfEven(fm.horizontalAdvance(m_caption));
            m_captionHeight = roundHalfEven(fm.height());
            m_topLine = roundHalfEven(m_captionHeight / 2.0);
        } else {
            m_topLine = 0;
        }
        pass.style = m_style;
        pass.TBH = m_textBoxHeight;
        pass.Cw = m_captionWidth;
        pass.Ch = m_captionHeight;
        pass.topLine = m_topLine;
        pass.iconSize = m_iconSize;
        pass.captionEmpty = m_caption.isEmpty();
        // The style code gets one set of colours and need not choose between enabled and disabled
        // itself.
        if (m_enabled) {
            pass.frame = m_frameColor, pass.textBox = m_textBoxColor, pass.fill = m_fillColor;
            pass.light = m_themeLight, pass.dark = m_themeDark, pass.border = m_themeBorder;
        } else {
            pass.frame = m_disFrame, pass.textBox = m_disTextBox, pass.fill = m_disFill;
            pass.light = m_disLight, pass.dark = m_disDark, pass.border = m_disBorder;
        }
        pass.background = m_backColor;
        pass.rounded = m_rounded, pass.roundedBox = m_roundedBox, pass.enabled = m_enabled;
        pass.shadow = m_shadow, pass.headerStyle = m_headerStyle, pass.gradientKind = m_gradientHeaderStyle;
        pass.alignment = m_alignment;

        // The style draws the body and reports back where the caption and the icon belong, the
        // frame's shape and the final top line.
        FrameBody body = FrameStyles::draw(c, pass);
        m_topLine = body.topLine;
        applyShape(body.shape);
        keepControlsInBody(pass);

        // Room for the icon beside the caption.
        const bool hasIcon = !m_picture.isNull() && m_style != StyleClassic;
        const int G = FrameStyles::Gap, I = FrameStyles::Indent;
        int iconX = 0;
        if (hasIcon) {
            // The same reading of the alignment as in textFormat: anything but 0 and 1 is centred.
            const bool centred = m_alignment != 0 && m_alignment != 1;
            if (m_iconAlignment == IconAtLeft) {
                body.caption.left += G + m_iconSize;
                // A centred caption gives up the same width on the far side too, so its middle
                // stays where it was. With an icon of 16 both sides lose G + 16.
                if (centred)
                    body.caption.right -= m_iconSize + G;
                iconX = m_style == StyleTextBox ? 2 * G + I : G;
            } else if (m_iconAlignment == IconAtRight) {
                body.caption.right -= m_iconSize + G;
                if (centred)
                    body.caption.left += G + m_iconSize;
                iconX = m_style == StyleTextBox ? roundHalfEven(width() - 2 * G - m_iconSize - I)
                                                : roundHalfEven(width() - G - m_iconSize);
            } else {
                // Any other icon alignment uses the place the style chose and leaves the caption
                // box as it is.
                iconX = body.iconX;
            }
        }
        m_captionRect = body.caption;

        // The caption, drawn whole: the visible text the window shows.
        m_drawnCaption.clear();
        if (!m_caption.isEmpty()) {
            QPainter &p = c.painter();
            p.save();
            p.setFont(m_font);
            p.setPen(FrameColour::plain(m_enabled ? m_textColor : TranslateColor(0x80000011)));
            const BoxRect &cr = body.caption;
            // The right and bottom edges of the box are excluded, so the plain differences are
            // width and height.
            const QRect r(cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top);
            int flags = (m_textFormat & 0x02) ? Qt::AlignRight : (m_textFormat & 0x01) ? Qt::AlignHCenter : Qt::AlignLeft;
            flags |= Qt::AlignVCenter;
            // StylePanel wraps its caption over several lines and draws it in full. The other
            // styles have one line, which FitCaption fits to the width of the box.
            if (m_style == StylePanel) {
                m_drawnCaption = m_caption;
                p.drawText(r, flags | Qt::TextWordWrap, m_caption);
            } else {
                m_drawnCaption = FitCaption(m_caption, cr.right - cr.left, m_font);
                p.setClipRect(r);
                p.drawText(r, flags | Qt::TextSingleLine, m_drawnCaption);
            }
            // Lifts the clip to the caption box, which would otherwise cut off the icon drawn
            // beside it.
            p.restore();
        }

        // Stays at (-1, -1) when no icon is drawn, as in both tab styles.
        m_iconPos = QPoint(-1, -1);
        if (hasIcon && m_style != StyleTab && m_style != StyleRoundTab) {
            int y = body.iconY;
            // Keeps the icon clear of the bands: below two band heights in StyleGripPanel and
            // below one in StyleBandPanel. These tests come first and catch negative values as
            // well; in other styles a negative y becomes half the gap.
            if (m_style == StyleGripPanel && y < 2 * FrameStyles::BandHeight + 2)
                y = 2 * FrameStyles::BandHeight + 2;
            else if (m_style == StyleBandPanel && y < FrameStyles::BandHeight + 2)
                y = FrameStyles::BandHeight + 2;
            else if (y < 0)
                y = roundHalfEven(G / 2.0);
            m_iconPos = QPoint(iconX, y);
            drawIcon(c.painter(), iconX, y);
        }
    }
    // The image has exactly the size of the widget, and update asks Qt for a paintEvent that shows
    // it.
    m_surface = img;
    update();
}

// Stretches the picture to a square of the icon size, whatever its proportions. The conversion to
// ARGB32 gives colours not yet multiplied by alpha, as the grey step below expects.
void GroupFrame::drawIcon(QPainter &p, int x, int y)
{
    const QImage icon = m_picture.toImage().scaled(m_iconSize, m_iconSize, Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    if (m_enabled) {
        p.drawImage(x, y, icon);
        return;
    }
    // Greys where the picture (laid on black) is not black; black stays see-through.
    QImage grey(icon.size(), QImage::Format_ARGB32);
    grey.fill(Qt::transparent);
    for (int row = 0; row < icon.height(); ++row)
        for (int col = 0; col < icon.width(); ++col) {
            const QRgb s = icon.pixel(col, row);
            const int a = qAlpha(s);
            const int r = qRed(s) * a / 255, g = qGreen(s) * a / 255, b = qBlue(s) * a / 255;
            // Skips fully transparent pixels too, since alpha 0 turns all three channels to 0.
            if (r == 0 && g == 0 && b == 0)
                continue;
            // Red 200, green 100 and blue 100 give 60 + 59 + 11 = 130. The result is opaque: white
            // at alpha 128 becomes a solid grey of 128.
            const int v = ControlMath::clampChannel(roundHalfEven(roundHalfEven(0.3 * r) + 0.59 * g + 0.11 * b));
            grey.setPixel(col, row, qRgb(v, v, v));
        }
    p.drawImage(x, y, grey);
}

void GroupFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // There is no image until the first Redraw with a real size.
    if (!m_surface.isNull())
        p.drawImage(0, 0, m_surface);
}

void GroupFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The stored image fits the old size only, and the shape and the right-hand positions depend
    // on the width, so all is drawn anew.
    Redraw();
}

void GroupFrame::mouseMoveEvent(QMouseEvent *event)
{
    // Passes on the buttons held down, because in a move event the single button that caused it is
    // always none.
    emit MouseMove(mouseButtonCode(event->buttons()), shiftKeyCode(event->modifiers()), event->position().x(),
                   event->position().y());
}

// Each dimension is raised on its own: a layout that needs 30 by 100 gives 47 by 100.
QSize GroupFrame::minimumSizeHint() const
{
    // What a layout on the frame needs, and never below the smallest frame.
    return QWidget::minimumSizeHint().expandedTo({kMinWidth, kMinHeight});
}

// Without a layout QWidget has no valid hint and reports -1 by -1, which becomes 47 by 27 here.
QSize GroupFrame::sizeHint() const
{
    return QWidget::sizeHint().expandedTo({kMinWidth, kMinHeight});
}
