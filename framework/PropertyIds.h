#pragma once
// The ids of the property names that the loader's own setter takes (framework/XmlLoaderProperties.cpp
// books them, with their names, in one table).
//
// Ids are a property's identity in NodeExt::setProperty(int, value): each id and each name is booked
// once. Folders above this one book their own names at start-up, in one place per subsystem, with ids
// from kFirstSubsystemId up (the tutorial's are 110 to 120); a name or an id booked twice is refused
// with a log line (xmlLoader::bookProperties).

namespace game {

struct PropertyId {
    enum : int {
        // 0: a name not in the table.
        Unknown = 0,
        Type = 20,
        Pos = 21,
        X = 22,
        Y = 23,
        Scale = 24,
        Rotation = 25,
        Strech = 26,
        Size = 27,
        Visible = 28,
        Z = 29,
        GlobalZOrder = 30,
        Center = 31,
        Tag = 32,
        CascadeColor = 33,
        CascadeOpacity = 34,
        Name = 35,
        Image = 36,
        Blending = 37,
        TextureParameter = 38,
        TextureRect = 39,
        Opacity = 40,
        Color = 41,
        Animation = 42,
        ImageN = 43,
        ImageS = 44,
        ImageD = 45,
        Text = 46,
        Font = 47,
        FontTtf = 49,
        FontSize = 50,
        TextWidth = 51,
        TextAlign = 52,
        LineSpace = 53,
        EnableShadow = 54,
        DisableShadow = 55,
        EnableOutline = 56,
        EnableGlow = 58,
        Callback = 60,
        Enabled = 61,
        ScaleEffect = 62,
        Sound = 63,
        Path = 64,
        Template = 65,
        Cols = 66,
        AlignStartPos = 67,
        GridSize = 68,
        ScissorRect = 69,
        ScissorEnabled = 70,
        ScrollEnabled = 71,
        AllowScrollByX = 72,
        AllowScrollByY = 73,
        MouseScrollEnabled = 74,
        MouseScrollSpeed = 75,
        ProgressType = 77,
        Percent = 78,
        Midpoint = 79,
        BarChangeRate = 80,
        UseBlur = 81,
        ProgressImage = 83,
        ShaderProgram = 84,
        Clip = 85,
        Layout = 86,
        DoLayout = 87,
        Direction = 88,
        InnerPos = 89,
        InnerSize = 90,
        InertiaScroll = 91,
        Bounce = 92,
        ScrollBarWidth = 93,
        ScrollBarColor = 94,
        ScrollBarColor4 = 95,
        ScrollBarAutoHide = 96,
        SwallowTouches = 97,
        StencilMask = 100,
        AlphaThreshold = 101,
        PlaceHolder = 102,
        PlaceHolderColor = 103,
        FontColor = 104,
        CursorEnabled = 106,

        // The setter's rows cover ids in [FirstOwn, LastOwn]; ids without a row in there (48, 57, 59,
        // 76, 82, 98, 99, 105) are not booked.
        FirstOwn = Type,
        LastOwn = CursorEnabled,
        // The first id a subsystem above this folder may book.
        kFirstSubsystemId = 110,
    };
};

}  // namespace game
