// TALINTER: the border colour is set only by a request with BH = 0.
#include "dialog/border_colour.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace talemo {
namespace {

TEST(BorderColourTest, LowByteOnlyWithZeroHighByte) {
  HeadlessPc pc;
  SetBorderColor(pc, 5);
  EXPECT_EQ(pc.video().Border(), 5);
  SetBorderColor(pc, 0);
  EXPECT_EQ(pc.video().Border(), 0);
  SetBorderColor(pc, 0x0103);
  EXPECT_EQ(pc.video().Border(), 0) << "BH not 0 is no border request";
}

}  // namespace
}  // namespace talemo
