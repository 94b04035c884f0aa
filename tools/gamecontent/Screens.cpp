// Screen art: the title's backdrop and logo, the five intro slides with their captions, the two credit rolls, the
// two unlock pictures, and the pieces the canvases are built from (dialogue box and its arrow, death-line
// markers, menu panel, button, toggle, slider, level marker, prompt plate). Sizes are in the reference pixels
// of a 1920 x 1080 canvas unless a record says the picture is drawn at twice its size.
#include "ArtSet.h"
#include "Heroine.h"
#include "LevelTextures.h"
#include "Text.h"

#include <cmath>
#include <string>

namespace GameArt
{
namespace
{
// Draws the user interface pictures pixel by pixel and hands them to the ArtSet that AddScreens
// receives. AddScreens first loads three fonts and stops before adding anything if one fails;
// after that each picture comes from its own builder or straight from PanelTexture, and goes
// through one small lambda into the set. Inside a builder, Painter calls and direct pixel writes
// act on the same Image at once, so the order of statements is the order of layers: backdrop,
// scenery, figure, then text. The slides and the title share the backdrop helpers for sky, clouds
// and cliff, and words are drawn into the pixels rather than kept as data.
constexpr int SLIDE_W = 960;
constexpr int SLIDE_H = 540;
const Rgba TEXT_LIGHT = Hex(0xfff6e0);
const Rgba TEXT_GOLD = Hex(0xffd862);

// AddScreens loads all three faces before any builder runs and passes them on by const reference,
// so a builder can use each of them without checking.
struct ScreenFonts
{
    Font title;   // serif bold
    Font caption; // sans bold
    Font body;    // sans regular
};

// Overwrites every pixel, so it has to run before anything else is drawn on the image. The
// division by height - 1 makes the last row exactly aBottom, and it needs a height of at least 2.
void Gradient(Image& aImage, Rgba aTop, Rgba aBottom)
{
    for (int y = 0; y < aImage.height; ++y)
    {
        const float t = static_cast<float>(y) / static_cast<float>(aImage.height - 1);
        for (int x = 0; x < aImage.width; ++x)
        {
            // The second Mix pushes the pixel slightly further toward aBottom by an ordered dither
            // amount, which breaks up visible bands in the slow gradient. Halving x and y gives
            // each 2 x 2 block the same amount, so pixels (0,0) to (1,1) shift together and the
            // grain is two pixels wide.
            aImage.Set(x, y, Mix(Mix(aTop, aBottom, t), aBottom, Bayer(x / 2, y / 2) * 0.05f));
        }
    }
}

// Scatters aCount clouds with centres between aMinY and aMaxY, using aName to seed the generator.
// Each cloud takes its x, y and radius from the same sequence, so an extra draw inside the loop
// would move the clouds that follow it.
void Clouds(Painter& aPainter, const char* aName, int aCount, float aMinY, float aMaxY, float aWidth)
{
    Random random(aName);
    for (int i = 0; i < aCount; ++i)
    {
        // Values in a braced list are evaluated left to right, so x is drawn before y. Function
        // arguments in parentheses give no such guarantee, and the layout could then differ
        // between compilers.
        const Vec2 c{random.Range(0.0f, aWidth), random.Range(aMinY, aMaxY)};
        const float r = random.Range(14.0f, 26.0f);
        // The flat base and two puffs are merged before the single Fill, so the paint treats them
        // as one silhouette instead of edging each puff. For r = 20 the base reaches 52 pixels to
        // each side and the puffs have radii of 16 and 20.
        Shape cloud = Ellipse(c, r * 2.6f, r * 0.7f);
        cloud = Union(cloud, Circle(c + Vec2{-r * 0.9f, -r * 0.5f}, r * 0.8f));
        cloud = Union(cloud, Circle(c + Vec2{r * 0.5f, -r * 0.7f}, r));
        aPainter.Fill(cloud, Paint{Palette::SNOW, true, Shading::Rim, 0.95f});
    }
}

// A tall cliff of stone blocks rising out of the frame, with a grassy top at aTopY.
void Spire(Painter& aPainter, float aCentreX, float aTopY, float aHalfWidth, float aBottom)
{
    // The sides flare by slightly different amounts, 1.3 on the right and 1.25 on the left, so the
    // cliff isn't a mirror image. For the title's centre of 700 and half width of 70, the top runs
    // from 630 to 770 and the foot from 612.5 to 791.
    aPainter.Fill(Polygon({{aCentreX - aHalfWidth, aTopY},
                           {aCentreX + aHalfWidth, aTopY},
                           {aCentreX + aHalfWidth * 1.3f, aBottom},
                           {aCentreX - aHalfWidth * 1.25f, aBottom}}),
                  Paint{Palette::STONE});
    // The seed name is fixed, so the stone marks of each spire come from the same sequence, scaled
    // to its width.
    Random random("spire stones");
    for (float y = aTopY + 18.0f; y < aBottom; y += 22.0f)
    {
        // Follows the flare of the sides, growing from about 1 to 1.28 half widths, so marks
        // spread out as the cliff widens. The loop is entered only when aBottom lies more than 18
        // below aTopY, so the divisor can't be zero here.
        const float spread = aHalfWidth * (1.0f + 0.28f * (y - aTopY) / (aBottom - aTopY));
        for (int k = 0; k < 3; ++k)
        {
            const float x = aCentreX + random.Range(-spread * 0.8f, spread * 0.8f);
            aPainter.Line({x, y}, {x + random.Range(8.0f, 20.0f), y + random.Range(-2.0f, 2.0f)},
                          Palette::STONE.outline);
        }
    }
    // Filled last to cover the cliff's upper edge. The turf reaches 6 pixels above aTopY and 6
    // past each side, so its surface is at aTopY - 6; figures standing on a spire are placed by
    // that height, not by aTopY.
    aPainter.Fill(Box({aCentreX - aHalfWidth - 6.0f, aTopY - 6.0f}, {aCentreX + aHalfWidth + 6.0f, aTopY + 8.0f}, 3.0f),
                  Paint{Palette::GRASS});
}

// Works from SLIDE_W and SLIDE_H rather than the image's own size, so it suits only slide-sized
// images. It belongs after the scene, since it darkens whatever is already there.
void CaptionBand(Image& aImage, const Font& aFont, const std::string& aText)
{
    // A dark band across the bottom quarter with the caption centred in it.
    for (int y = SLIDE_H - 120; y < SLIDE_H; ++y)
    {
        for (int x = 0; x < SLIDE_W; ++x)
        {
            // Rows 420 to 423 are fully covered and form a solid lip; from row 424 down the scene
            // still shows faintly through the 0.82 alpha.
            aImage.Blend(x, y, WithAlpha(Palette::NIGHT_UI.shadow, y < SLIDE_H - 116 ? 1.0f : 0.82f));
        }
    }
    // The gold rule sits on row 419, just above the band, and its dark companion replaces the
    // band's first row, 420.
    for (int x = 0; x < SLIDE_W; ++x)
    {
        aImage.Set(x, SLIDE_H - 121, Palette::GOLD.base);
        aImage.Set(x, SLIDE_H - 120, Palette::GOLD.outline);
    }
    // Wrapping at 880 pixels keeps a margin of 40 on each side of the slide.
    const std::vector<std::string> lines = aFont.Wrap(aText, 30.0f, SLIDE_W - 80.0f);
    // Centres the block on y 480, the middle of the band. Lines advance by 1.1 line heights, so
    // half of the block is 0.55 per line: two lines start 1.1 line heights above 480 and end as
    // far below it. The two factors have to change together.
    float y = static_cast<float>(SLIDE_H) - 60.0f - static_cast<float>(lines.size()) * aFont.LineHeight(30.0f) * 0.55f;
    for (const std::string& line : lines)
    {
        aFont.Draw(aImage, line, SLIDE_W * 0.5f, y, 30.0f, TEXT_LIGHT, Align::Centre, Palette::INK, 2);
        y += aFont.LineHeight(30.0f) * 1.1f;
    }
}

// Sets only the pose and outfit and leaves the rest of HeroFrame at its defaults. A caller that
// needs more, such as the letter in the second slide, changes the returned frame.
HeroFrame Hero(Pose aPose, Outfit aOutfit = Outfit::Dress)
{
    HeroFrame frame;
    frame.pose = aPose;
    frame.outfit = aOutfit;
    return frame;
}

Image TitleBackground()
{
    Image image(SLIDE_W, SLIDE_H);
    Gradient(image, Hex(0x2e5cb8), Hex(0xb8e0f8));
    Painter painter(image);
    // Far hills, then the spire the princess stands on. The clouds drifting past its foot are sprites of the title
    // scene, in front of this picture.
    painter.Fill(Polygon({{0.0f, 430.0f},
                          {120.0f, 380.0f},
                          {260.0f, 420.0f},
                          {420.0f, 360.0f},
                          {620.0f, 430.0f},
                          {800.0f, 370.0f},
                          {960.0f, 410.0f},
                          {960.0f, 540.0f},
                          {0.0f, 540.0f}}),
                 Paint{{Hex(0x3a5a8a), Hex(0x5a7cb0), Hex(0x6e90c4), Hex(0x86a6d4)}, false, Shading::Rim});
    // The foot is set at 560, below the 540-pixel picture, so the cliff's lower edge is cut off
    // and it seems to rise from outside the frame. The heroine's y of 146 then falls just inside
    // the turf, which starts at 144.
    Spire(painter, 700.0f, 150.0f, 70.0f, 560.0f);
    Pose pose = IdlePose(0);
    pose.head = 10.0f;
    DrawHeroine(painter, {690.0f, 146.0f}, 1.6f, Hero(pose));
    return image;
}

Image TitleLogo(const ScreenFonts& aFonts)
{
    Image image(1024, 320);
    // The shadow is the same word in translucent ink, shifted 6 right and 8 down. It has to come
    // before the gold word so that only the offset part shows.
    aFonts.title.Draw(image, "PLUNGE", 512.0f + 6.0f, 26.0f + 8.0f, 190.0f, WithAlpha(Palette::INK, 0.6f),
                      Align::Centre);
    aFonts.title.Draw(image, "PLUNGE", 512.0f, 26.0f, 190.0f, TEXT_GOLD, Align::Centre, Palette::GOLD.outline, 5);
    aFonts.caption.Draw(image, "a long way down", 512.0f, 240.0f, 44.0f, TEXT_LIGHT, Align::Centre, Palette::INK, 3);
    return image;
}

// aIndex must be 0 to 4. The default case paints the fifth scene, but the caption is looked up by
// the same index in a table of five, so a new slide needs both a case and a caption, in matching
// order.
Image Slide(int aIndex, const ScreenFonts& aFonts)
{
    static const char* const CAPTIONS[5] = {
        "High above the clouds, a princess lived at the very top of the Spire.",
        "One morning a letter came on the wind: her prince was waiting for her at the gate, far, far below.",
        "The way down was long and steep, and full of bats, spitting plants and spikes.",
        "And a princess in a long gown cannot jump...", "But she would find a way. Down she went!"};
    Image image(SLIDE_W, SLIDE_H);
    // The painter is bound to the image before the gradient is written, which works because both
    // change the same pixels. Within a case the Gradient call still has to precede the painter's
    // fills, or it would wipe them out.
    Painter painter(image);
    switch (aIndex)
    {
    case 0: {
        Gradient(image, Hex(0x2e5cb8), Hex(0xa8d8f8));
        // Painted before the spire, so the clouds pass behind it.
        Clouds(painter, "intro clouds 1", 12, 260.0f, 430.0f, 960.0f);
        Spire(painter, 480.0f, 190.0f, 110.0f, 560.0f);
        // A little tower with a pointed roof on top of the spire.
        painter.Fill(Box({430.0f, 80.0f}, {530.0f, 194.0f}), Paint{Palette::STONE});
        painter.Fill(Polygon({{416.0f, 84.0f}, {480.0f, 12.0f}, {544.0f, 84.0f}}), Paint{Palette::RED});
        // The circle's radius of 14 is half the window's width of 28 and its centre lies on the
        // box's top edge, which turns the square top into a round arch.
        painter.Fill(Union(Box({466.0f, 118.0f}, {494.0f, 160.0f}), Circle({480.0f, 118.0f}, 14.0f)),
                     Paint{Palette::YELLOW, true, Shading::Soft});
        DrawHeroine(painter, {380.0f, 188.0f}, 1.6f, Hero(IdlePose(1)));
        break;
    }
    case 1: {
        Gradient(image, Hex(0x5c9ae0), Hex(0xd8f0ff));
        Clouds(painter, "intro clouds 2", 8, 60.0f, 200.0f, 960.0f);
        painter.Fill(Box({0.0f, 380.0f}, {960.0f, 420.0f}), Paint{Palette::GRASS});
        Pose pose = IdlePose(0);
        pose.nearArm = 80.0f;
        pose.nearElbow = 60.0f;
        pose.head = 12.0f;
        pose.eyes = EYES_HAPPY;
        pose.mouth = MOUTH_SMILE;
        HeroFrame reading = Hero(pose);
        reading.held = Held::Letter;
        DrawHeroine(painter, {520.0f, 384.0f}, 3.0f, reading);
        // A heart above the letter.
        const Vec2 heart{470.0f, 70.0f};
        // The triangle's upper corners, 21 out and 5 down, lie almost exactly on the outer rims of
        // the two circles: at that height a circle of radius 12 centred 10 out reaches about 20.9.
        // Changing a radius alone would leave a notch in the heart's side.
        painter.Fill(Union(Union(Circle(heart + Vec2{-10.0f, 0.0f}, 12.0f), Circle(heart + Vec2{10.0f, 0.0f}, 12.0f)),
                           Polygon({heart + Vec2{-21.0f, 5.0f}, heart + Vec2{21.0f, 5.0f}, heart + Vec2{0.0f, 30.0f}})),
                     Paint{Palette::RED});
        break;
    }
    case 2: {
        Gradient(image, Hex(0x1e2a5a), Hex(0x5a6aa8));
        // A cliff face falling away, ledges with a spitting plant, a bat and spikes.
        painter.Fill(Box({0.0f, 0.0f}, {960.0f, 540.0f}),
                     Paint{{Hex(0x1a2038), Hex(0x262e4e), Hex(0x2e3860), Hex(0x3a4470)}, false, Shading::Flat});
        // These are the ledges' top left corners, and the turf starts 4 pixels above each. The
        // plant's stem starts at y 126 on the first ledge and the spikes stand at y 246 on the
        // second, both written as plain numbers, so moving a ledge means moving what stands on it.
        const Vec2 ledges[] = {{120.0f, 130.0f}, {560.0f, 250.0f}, {220.0f, 380.0f}};
        for (const Vec2& l : ledges)
        {
            painter.Fill(Box(l, l + Vec2{260.0f, 26.0f}, 4.0f), Paint{Palette::STONE});
            painter.Fill(Box(l + Vec2{0.0f, -4.0f}, l + Vec2{260.0f, 6.0f}, 3.0f), Paint{Palette::GRASS});
        }
        // Six spikes, each 14 wide and set edge to edge, fill x 600 to 684 on the ledge that spans
        // 560 to 820.
        for (int i = 0; i < 6; ++i)
        {
            const float x = 600.0f + static_cast<float>(i) * 14.0f;
            painter.Fill(Polygon({{x, 246.0f}, {x + 7.0f, 222.0f}, {x + 14.0f, 246.0f}}), Paint{Palette::STEEL});
        }
        // The plant: stem and head with an open mouth.
        painter.Fill(Capsule({180.0f, 126.0f}, {190.0f, 70.0f}, 6.0f), Paint{Palette::PLANT});
        painter.Fill(Circle({196.0f, 60.0f}, 24.0f), Paint{Palette::PLANT});
        painter.Fill(Ellipse({214.0f, 62.0f}, 10.0f, 8.0f), Paint{Palette::MOUTH});
        painter.Fill(Circle({190.0f, 48.0f}, 6.0f), Paint{Palette::YELLOW});
        // The bat.
        const Vec2 bat{720.0f, 110.0f};
        // The wings are mirrored polygons that meet at the bat's centre; the body is filled after
        // them and hides the joint.
        painter.Fill(Polygon({bat, bat + Vec2{-90.0f, -30.0f}, bat + Vec2{-70.0f, 10.0f}, bat + Vec2{-40.0f, 0.0f},
                              bat + Vec2{-20.0f, 16.0f}}),
                     Paint{Palette::PURPLE});
        painter.Fill(Polygon({bat, bat + Vec2{90.0f, -30.0f}, bat + Vec2{70.0f, 10.0f}, bat + Vec2{40.0f, 0.0f},
                              bat + Vec2{20.0f, 16.0f}}),
                     Paint{Palette::PURPLE});
        painter.Fill(Circle(bat, 22.0f), Paint{Palette::BAT});
        painter.Fill(Circle(bat + Vec2{-8.0f, -4.0f}, 5.0f), Paint{Palette::YELLOW});
        painter.Fill(Circle(bat + Vec2{8.0f, -4.0f}, 5.0f), Paint{Palette::YELLOW});
        break;
    }
    case 3: {
        Gradient(image, Hex(0x5c9ae0), Hex(0xd8f0ff));
        Clouds(painter, "intro clouds 4", 10, 300.0f, 420.0f, 960.0f);
        // The block starts left of the picture and ends below it, so only its top and right side
        // are seen, and it reads as a cliff with its edge near x 520.
        painter.Fill(Box({-10.0f, 300.0f}, {520.0f, 560.0f}, 6.0f), Paint{Palette::STONE});
        painter.Fill(Box({-10.0f, 292.0f}, {526.0f, 306.0f}, 4.0f), Paint{Palette::GRASS});
        Pose pose = IdlePose(0);
        pose.head = 20.0f;
        pose.torso = 6.0f;
        pose.eyes = EYES_WIDE;
        pose.mouth = MOUTH_FROWN;
        pose.nearArm = 40.0f;
        pose.nearElbow = 100.0f;
        // She faces the edge at the right.
        Image figure(400, 340);
        Painter figurePainter(figure);
        DrawHeroine(figurePainter, {200.0f, 330.0f}, 3.0f, Hero(pose));
        image.Paste(FlipX(figure), 180, -36, true);
        // A drop of worry.
        painter.Fill(Union(Circle({470.0f, 90.0f}, 9.0f), Polygon({{462.0f, 86.0f}, {470.0f, 66.0f}, {478.0f, 86.0f}})),
                     Paint{Palette::WATER});
        break;
    }
    default: {
        Gradient(image, Hex(0x3a2c6a), Hex(0xffc878));
        Clouds(painter, "intro clouds 5", 10, 330.0f, 430.0f, 960.0f);
        painter.Fill(Box({-10.0f, 250.0f}, {400.0f, 560.0f}, 6.0f), Paint{Palette::STONE});
        painter.Fill(Box({-10.0f, 242.0f}, {406.0f, 256.0f}, 4.0f), Paint{Palette::GRASS});
        Pose pose = IdlePose(0);
        pose.torso = 10.0f;
        pose.nearArm = 150.0f;
        pose.farArm = 120.0f;
        pose.eyes = EYES_HAPPY;
        pose.mouth = MOUTH_SMILE;
        pose.nearThigh = 30.0f;
        pose.nearKnee = 10.0f;
        pose.feetPlanted = false;
        Image figure(400, 340);
        Painter figurePainter(figure);
        DrawHeroine(figurePainter, {200.0f, 330.0f}, 2.6f, Hero(pose));
        image.Paste(FlipX(figure), 150, -84, true);
        // A big arrow pointing down past the edge.
        painter.Fill(Polygon({{560.0f, 80.0f},
                              {620.0f, 80.0f},
                              {620.0f, 240.0f},
                              {660.0f, 240.0f},
                              {590.0f, 330.0f},
                              {520.0f, 240.0f},
                              {560.0f, 240.0f}}),
                     Paint{Palette::YELLOW});
        break;
    }
    }
    // Comes after the switch so that the band covers any scenery reaching below row 419.
    CaptionBand(image, aFonts.caption, CAPTIONS[aIndex]);
    return image;
}

// One entry of a credit roll. The kind picks the font, size and spacing in CreditRoll, and a gap's
// text is never read.
struct CreditLine
{
    const char* text;
    int kind; // 0 heading, 1 name, 2 big title, 3 gap
};

// Lays the entries out from the top, with y as the start of the next one. The height is fixed, so
// a list has to fit in 2048 rows: in the first roll the top margin, title, seven headings and six
// gaps take 40 + 160 + 392 + 420 = 1012, which leaves 1036 for the names.
Image CreditRoll(const std::vector<CreditLine>& aLines, const ScreenFonts& aFonts)
{
    Image image(1024, 2048);
    float y = 40.0f;
    for (const CreditLine& line : aLines)
    {
        switch (line.kind)
        {
        case 2:
            aFonts.title.Draw(image, line.text, 512.0f, y, 120.0f, TEXT_GOLD, Align::Centre, Palette::GOLD.outline, 4);
            y += 160.0f;
            break;
        case 0:
            aFonts.caption.Draw(image, line.text, 512.0f, y, 40.0f, TEXT_GOLD, Align::Centre, Palette::INK, 3);
            y += 56.0f;
            break;
        case 1:
            // DrawParagraph returns the y where its text ended, so a name that wraps or contains a
            // line break pushes the following entries down by its real height. The other kinds are
            // single lines and advance by a fixed step.
            y = DrawParagraph(image, aFonts.body, line.text, 512.0f, y, 900.0f, 40.0f, TEXT_LIGHT, Palette::INK, 3) +
                8.0f;
            break;
        default:
            y += 70.0f;
            break;
        }
    }
    return image;
}

// Builds either unlock picture from one layout; aBoots switches the arm pose, outfit, heading and
// hint together.
Image UnlockPicture(bool aBoots, const ScreenFonts& aFonts)
{
    Image image = PanelTexture(900, 520, PanelStyle::Night);
    Painter painter(image);
    // The heroine large on the left, in her new outfit.
    Pose pose = IdlePose(0);
    pose.eyes = EYES_HAPPY;
    pose.mouth = MOUTH_SMILE;
    pose.nearArm = aBoots ? 30.0f : 100.0f;
    pose.nearElbow = aBoots ? 100.0f : -25.0f;
    HeroFrame frame = Hero(pose, aBoots ? Outfit::SpikeBoots : Outfit::MiniSkirt);
    // Filled before the heroine so that it lies behind her. It ends at x 370, clear of the hint
    // text, which is centred on 620 with a width of 420 and so starts no further left than 410.
    painter.Fill(Circle({200.0f, 270.0f}, 170.0f), Paint{{Palette::NIGHT_UI.light, Palette::NIGHT_UI.base,
                                                          Palette::NIGHT_UI.light, Palette::NIGHT_UI.light},
                                                         false,
                                                         Shading::Flat,
                                                         0.7f});
    DrawHeroine(painter, {200.0f, 470.0f}, 3.6f, frame);
    aFonts.title.Draw(image, aBoots ? "SPIKE BOOTS" : "MINI SKIRT", 620.0f, 90.0f, 62.0f, TEXT_GOLD, Align::Centre,
                      Palette::GOLD.outline, 3);
    aFonts.title.Draw(image, "UNLOCKED!", 620.0f, 160.0f, 62.0f, TEXT_GOLD, Align::Centre, Palette::GOLD.outline, 3);
    const char* line =
        aBoots ? "Land on flying enemies to stomp them." : "Now you can jump! Hold to charge, let go to leap.";
    DrawParagraph(image, aFonts.body, line, 620.0f, 270.0f, 420.0f, 34.0f, TEXT_LIGHT, Palette::INK, 2);
    return image;
}

// The outline is given as fractions of the size with a 3-pixel margin, so the arrow scales to
// other sizes. At 64 x 48 the head begins at x 35.2 and the tip is at (61, 24).
Image Arrow(int aWidth, int aHeight, Ramp aRamp, bool aPointRight)
{
    Image image(aWidth, aHeight);
    Painter painter(image);
    const float w = static_cast<float>(aWidth);
    const float h = static_cast<float>(aHeight);
    std::vector<Vec2> points = {{3.0f, h * 0.3f},      {w * 0.55f, h * 0.3f}, {w * 0.55f, 3.0f}, {w - 3.0f, h * 0.5f},
                                {w * 0.55f, h - 3.0f}, {w * 0.55f, h * 0.7f}, {3.0f, h * 0.7f}};
    if (!aPointRight)
    {
        // Mirrors the points before filling, so the shading is worked out for the turned shape.
        // DeathMarker instead flips the finished pixels, shading included.
        for (Vec2& p : points)
        {
            p.x = w - p.x;
        }
    }
    painter.Fill(Polygon(points), Paint{aRamp});
    return image;
}

Image DeathMarker(bool aPointRight)
{
    // A red arrow toward the play area with a small skull on its tail.
    Image image(96, 64);
    Painter painter(image);
    std::vector<Vec2> points = {{30.0f, 22.0f}, {60.0f, 22.0f}, {60.0f, 8.0f}, {92.0f, 32.0f},
                                {60.0f, 56.0f}, {60.0f, 42.0f}, {30.0f, 42.0f}};
    const Vec2 skull{20.0f, 32.0f};
    // The arrow goes first because the skull overlaps its tail: the shaft starts at x 30, while
    // the skull's circle reaches x 34.
    painter.Fill(Polygon(points), Paint{Palette::RED});
    painter.Fill(Circle(skull + Vec2{0.0f, -3.0f}, 14.0f), Paint{Palette::BONE});
    painter.Fill(Box(skull + Vec2{-7.0f, 6.0f}, skull + Vec2{7.0f, 15.0f}, 2.0f), Paint{Palette::BONE});
    // The eyes and nose pass a plain colour instead of a Paint, so they come out as flat ink with
    // no ramp.
    painter.Fill(Circle(skull + Vec2{-5.0f, -3.0f}, 3.5f), Palette::INK);
    painter.Fill(Circle(skull + Vec2{5.0f, -3.0f}, 3.5f), Palette::INK);
    painter.Fill(Polygon({skull + Vec2{0.0f, 2.0f}, skull + Vec2{-2.0f, 6.0f}, skull + Vec2{2.0f, 6.0f}}),
                 Palette::INK);
    return aPointRight ? image : FlipX(image);
}

Image SpeechTail()
{
    Image image(64, 48);
    Painter painter(image);
    // The shape starts 4 pixels above the image, so its top side is cut off and the open end spans
    // the upper edge.
    painter.Fill(Polygon({{8.0f, -4.0f}, {56.0f, -4.0f}, {24.0f, 44.0f}}),
                 Paint{Palette::PARCHMENT, true, Shading::Flat});
    // The top edge joins the box: no outline there.
    for (int x = 0; x < 64; ++x)
    {
        for (int y = 0; y < 2; ++y)
        {
            // Skipping empty pixels keeps the tail's outline shape; without the test these two
            // rows would become a bar across the whole width.
            if (image.Get(x, y).a != 0)
            {
                image.Set(x, y, Palette::PARCHMENT.base);
            }
        }
    }
    return image;
}

Image Check()
{
    Image image(72, 72);
    Painter painter(image);
    // Both strokes share the point (30, 54) and are merged before filling, so the corner is round
    // and has no seam.
    painter.Fill(Union(Capsule({16.0f, 38.0f}, {30.0f, 54.0f}, 6.0f), Capsule({30.0f, 54.0f}, {58.0f, 16.0f}, 6.0f)),
                 Paint{Palette::GOLD});
    return image;
}

// Starts from the same panel size and style as the slider's track, so the two pictures line up
// when laid over each other, and recolours only the inside.
Image SliderFill()
{
    Image image = PanelTexture(480, 36, PanelStyle::Slot);
    for (int y = 0; y < 36; ++y)
    {
        for (int x = 0; x < 480; ++x)
        {
            // Limits the gold to x 6 to 473 and y 6 to 29, which leaves a 6-pixel frame of the
            // slot on all four sides.
            if (image.Get(x, y).a != 0 && y > 5 && y < 30 && x > 5 && x < 474)
            {
                // The tone falls from about 0.73 in the first gold row to about 0.09 in the last,
                // giving the bar a rounded look.
                image.Set(x, y, RampTone(Palette::GOLD, 0.9f - static_cast<float>(y) / 36.0f, x, y));
            }
        }
    }
    return image;
}

Image SliderHandle()
{
    Image image(40, 56);
    Painter painter(image);
    painter.Fill(Box({4.0f, 3.0f}, {36.0f, 53.0f}, 8.0f), Paint{Palette::GOLD});
    painter.Fill(Box({17.0f, 14.0f}, {23.0f, 42.0f}, 2.0f), Palette::GOLD.shadow);
    return image;
}
} // namespace

// Returns false if a font can't be loaded, and in that case aSet hasn't been touched. The checks
// stop at the first failure. A true result reports only on the fonts, as nothing later is tested.
bool AddScreens(ArtSet& aSet, const Fonts& aFonts)
{
    ScreenFonts fonts;
    if (!fonts.title.Load(aFonts.folder / "LiberationSerif-Bold.ttf") ||
        !fonts.caption.Load(aFonts.folder / "LiberationSans-Bold.ttf") ||
        !fonts.body.Load(aFonts.folder / "LiberationSans-Regular.ttf"))
    {
        return false;
    }
    // These are single pictures, so the size, cell and frame fields that the rain sheet fills in
    // stay zero or empty. The image is taken by value and moved on into the set.
    const auto add = [&aSet](const std::string& aPath, const char* aWhat, Image aImage) {
        aSet.Add({aPath, 0, 0, 0, 0, {}, 0, "", 0.0f, aWhat}, std::move(aImage));
    };
    add("Sprites/UI/T_TitleBackground.png",
        "the title backdrop: the princess atop her spire (960 x 540, filling the title scene's view)",
        TitleBackground());
    add("Sprites/UI/T_TitleLogo.png", "the title logo: PLUNGE, a long way down", TitleLogo(fonts));
    // File names count from 1 and Slide counts from 0, so Slide(0) becomes T_Intro1.png.
    for (int i = 0; i < 5; ++i)
    {
        add("Sprites/UI/T_Intro" + std::to_string(i + 1) + ".png",
            "an intro slide with its caption (960 x 540, shown at 1920 x 1080)", Slide(i, fonts));
    }
    // A line too long for the roll is broken by hand between its phrases, so no word is left alone on a line.
    const std::vector<CreditLine> first = {
        {"PLUNGE", 2},
        {"Thank you for playing!", 0},
        {"A princess, a long way down,\nand a prince waiting at the gate.", 1},
        {"", 3},
        {"Game design", 0},
        {"The Plunge team", 1},
        {"", 3},
        {"Programming", 0},
        {"The Plunge team", 1},
        {"", 3},
        {"Engine", 0},
        {"Orv, our own little engine", 1},
        {"", 3},
        {"Art", 0},
        {"Drawn pixel by pixel by our own generator", 1},
        {"", 3},
        {"Sound and music", 0},
        {"Synthesised by our own tools", 1},
        {"", 3},
        {"Level design", 0},
        {"Planned move by move, checked by the game itself", 1},
    };
    // The two gaps in a row near the end put 140 pixels of space before the closing title.
    const std::vector<CreditLine> second = {
        {"Starring", 0},
        {"The Princess", 1},
        {"The Prince", 1},
        {"The Guard, the Fisher and the Hermit", 1},
        {"The Knight, who wants his boots back", 1},
        {"The Miner", 1},
        {"The Rusty Knight", 1},
        {"The Hooded One", 1},
        {"and Grumm", 1},
        {"", 3},
        {"Fonts", 0},
        {"Liberation Sans and Liberation Serif\n(SIL Open Font License)", 1},
        {"", 3},
        {"Built with", 0},
        {"SDL2, OpenGL, FreeType,\nnlohmann-json, Dear ImGui and stb", 1},
        {"", 3},
        {"", 3},
        {"THE END", 2},
    };
    add("Sprites/UI/T_Credits1.png", "the first credit roll (transparent, outlined text)", CreditRoll(first, fonts));
    add("Sprites/UI/T_Credits2.png", "the second credit roll (transparent, outlined text)", CreditRoll(second, fonts));
    add("Sprites/UI/T_UnlockMiniSkirt.png", "the unlock picture: mini skirt unlocked, now you can jump",
        UnlockPicture(false, fonts));
    add("Sprites/UI/T_UnlockSpikeBoots.png", "the unlock picture: spike boots unlocked, stomp flying enemies",
        UnlockPicture(true, fonts));
    add("Sprites/UI/T_DialogueBox.png", "the dialogue box, 1400 x 220", PanelTexture(1400, 220, PanelStyle::Parchment));
    add("Sprites/UI/T_DialogueArrow.png", "the speech tail under the dialogue box, pointing down", SpeechTail());
    // Both markers point into the play area, so the flag is the opposite of the side in the file
    // name: the left one points right.
    add("Sprites/UI/T_DeathlineLeft.png", "the left death-line marker: skull and arrow pointing right",
        DeathMarker(true));
    add("Sprites/UI/T_DeathlineRight.png", "the right death-line marker: skull and arrow pointing left",
        DeathMarker(false));
    add("Sprites/UI/T_MenuPanel.png", "a menu panel, 800 x 900", PanelTexture(800, 900, PanelStyle::Night));
    add("Sprites/UI/T_Button.png", "a menu button plate, 480 x 96 (the label is canvas text)",
        PanelTexture(480, 96, PanelStyle::Button));
    add("Sprites/UI/T_ToggleBackground.png", "a toggle's box, 72 x 72", PanelTexture(72, 72, PanelStyle::Slot));
    add("Sprites/UI/T_ToggleCheck.png", "a toggle's check mark, 72 x 72", Check());
    add("Sprites/UI/T_SliderBackground.png", "a slider's track, 480 x 36", PanelTexture(480, 36, PanelStyle::Slot));
    add("Sprites/UI/T_SliderFill.png", "a slider's fill, 480 x 36", SliderFill());
    add("Sprites/UI/T_SliderHandle.png", "a slider's handle, 40 x 56", SliderHandle());
    add("Sprites/UI/T_LevelIndicator.png", "the level-select marker: a gold arrow pointing right, 64 x 48",
        Arrow(64, 48, Palette::GOLD, true));
    add("Sprites/UI/T_PromptPlate.png", "a dark plate behind prompts and the hardcore counters, 640 x 96",
        PanelTexture(640, 96, PanelStyle::Night));
    return true;
}
} // namespace GameArt
