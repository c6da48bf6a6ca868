/*
 * Checks that four images load by name at their sizes, 48 pixels square for the icon and 16 for
 * the others.
 */
#include "forms/MyImages.h"

#include <gtest/gtest.h>

TEST(MyImages, FourNamedImagesWithTransparency) {
    const struct {
        const char* name;
        int size;
    } images[] = {{"Icon", 48}, {"analysis", 16}, {"action", 16}, {"actionDone", 16}};
    for (const auto& i : images) {
        const QImage img = MyImages::Get(i.name);
        ASSERT_FALSE(img.isNull()) << i.name;
        EXPECT_EQ(img.size(), QSize(i.size, i.size)) << i.name;
        EXPECT_TRUE(img.hasAlphaChannel()) << i.name;
    }
    // Names are matched by case: "icon" is not "Icon", and an unknown name gives a null image.
    EXPECT_TRUE(MyImages::Get("icon").isNull());
    EXPECT_FALSE(MyImages::action().isNull());
    EXPECT_NE(MyImages::action().pixmap(16).toImage(),
              MyImages::actionDone().pixmap(16).toImage()); // the finished mark shows
}
