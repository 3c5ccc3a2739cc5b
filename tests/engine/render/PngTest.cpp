// Pictures read from bytes in memory: the window's built-in icon, and what a broken file gives.
#include "platform/render/Png.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(Png, TheWindowIconIsASquarePictureWithAShapeOnAClearGround)
{
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::string error;
    ASSERT_TRUE(render::WindowIcon(w, h, px, error)) << error;
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 48);
    ASSERT_EQ(px.size(), size_t(48 * 48 * 4));
    int opaque = 0, clear = 0;
    // Starts at byte 3 and steps by 4 to visit the alpha of the RGBA pixels. Half-transparent edge
    // pixels count as neither opaque nor clear.
    for (size_t i = 3; i < px.size(); i += 4)
    {
        opaque += px[i] == 255;
        clear += px[i] == 0;
    }
    EXPECT_GT(opaque, 48 * 48 / 3); // the drawing fills most of it
    EXPECT_GT(clear, 0);            // and its corners are see-through
}

TEST(Png, BytesThatAreNoPictureOrTooLargeOneAreRefusedWithAReason)
{
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    std::string error;
    // Begins like a PNG signature but breaks off after seven bytes, one short of the full eight.
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(render::DecodePng(junk, sizeof junk, 4, w, h, px, error));
    EXPECT_FALSE(error.empty());

    const uint8_t white[] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const std::string path = ::testing::TempDir() + "kel_png_2x2.png";
    ASSERT_TRUE(render::WritePng(path, 2, 2, 4, white, error)) << error;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    std::vector<uint8_t> bytes(4096);
    // Trims the buffer to the bytes actually read, so the decoder gets the file's true length and
    // no trailing zeros.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    // Asks for three channels from a file written with four, so the result is 12 bytes rather than
    // 16.
    ASSERT_TRUE(render::DecodePng(bytes.data(), bytes.size(), 3, w, h, px, error)) << error;
    EXPECT_EQ(w, 2);
    EXPECT_EQ(px.size(), size_t(2 * 2 * 3));
    // Cleared so that the text checked below must come from the next call. The same bytes decoded
    // above, so the refusal comes from the limit of 1 passed last.
    error.clear();
    EXPECT_FALSE(render::DecodePng(bytes.data(), bytes.size(), 4, w, h, px, error, 1));
    EXPECT_FALSE(error.empty());
}
