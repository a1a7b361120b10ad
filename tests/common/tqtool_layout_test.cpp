#include "support/test_env.h"

#include <gtest/gtest.h>

TEST(TqtoolDescribe, PrintsOneLinePerFieldWithKindSizeOffsetAndLabel) {
    auto r = tq::test::tqtool({"describe", "tqfiles"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1\tstring(256)\t256\t0\tNAME\n"
                     "2\tstring(13)\t13\t256\tSHORTNAME\n"
                     "3\tlong\t4\t269\tDATE\n"
                     "4\tlong\t4\t273\tTIME\n"
                     "5\tlong\t4\t277\tSIZE\n"
                     "6\tbyte\t1\t281\tATTRIB\n"
                     "7\tlong\t4\t282\tRECS\n"
                     "8\tcstring(255)\t255\t286\tSZFULLNAME\n"
                     "9\tlong\t4\t541\tFLAG\n"
                     "10\tcstring(255)\t255\t545\tSZDESC\n");
    EXPECT_NE(tq::test::tqtool({"describe", "NoSuchRecord"}).exitCode, 0);
    auto help = tq::test::tqtool({"help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("describe RECORD"), std::string::npos);
}
