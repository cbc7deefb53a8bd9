/*
 * Checks a dictionary that remembers the order in which its keys first arrived, through
 * overwriting, erasing and conversion to JSON. Values hold either text or integers and keep that
 * type. Most checks compare the list of keys or the dumped JSON text, since both show a change of
 * position that lookups by key would miss.
 */
#include "engine/core/OrderedDict.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> keys(const OrderedDict& dict) {
    std::vector<std::string> result;
    for (const auto& [key, value] : dict) result.push_back(key);
    return result;
}

// The rewarded-video parameters: callers overwrite entries, and the report must keep the first order.
OrderedDict rewardParameters() {
    return OrderedDict{{"ad_type", "rewarded"}, {"placement", "rewarded"}, {"result", "success"}, {"connection", "true"}};
}

TEST(OrderedDict, OverwritingKeepsThePositionAndTheJsonKeepsTheOrder) {
    OrderedDict params = rewardParameters();
    params.set("result", "watched");
    params["placement"] = "gunReward";

    EXPECT_EQ(keys(params), (std::vector<std::string>{"ad_type", "placement", "result", "connection"}));
    // Compared as text because order is the point: a plain nlohmann::json object would sort its
    // keys and put "connection" second.
    EXPECT_EQ(params.toJson().dump(),
              R"({"ad_type":"rewarded","placement":"gunReward","result":"watched","connection":"true"})");
}

TEST(OrderedDict, IntegersStayNumbersAndStringsStayStrings) {
    OrderedDict finish{{"level_name", "1"}, {"time", 0}};
    finish.set("time", 95);
    finish.set("level_name", "Stage_3");
    // The quotes tell the types apart: 95 is written bare, while a level name stays quoted text.
    EXPECT_EQ(finish.toJson().dump(), R"({"level_name":"Stage_3","time":95})");
    ASSERT_NE(finish.find("time"), nullptr);
    // `std::get<int>` throws if the entry holds text, so this also checks the stored type.
    EXPECT_EQ(std::get<int>(*finish.find("time")), 95);
    EXPECT_EQ(OrderedDict().toJson().dump(), "{}");
}

TEST(OrderedDict, SubscriptAppendsAnEmptyStringForAMissingKey) {
    OrderedDict params{{"a", 1}};
    // Looking a key up with `find` or `contains` adds nothing; only the subscript below creates
    // the entry.
    EXPECT_EQ(params.find("b"), nullptr);
    EXPECT_FALSE(params.contains("b"));

    OrderedDict::Value& b = params["b"];
    EXPECT_EQ(b, OrderedDict::Value(std::string()));
    EXPECT_EQ(keys(params), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(params.size(), 2u);
}

TEST(OrderedDict, EraseClosesTheGapAndAReinsertedKeyGoesLast) {
    OrderedDict params = rewardParameters();
    // The result says whether the key was there, so erasing it a second time gives false and
    // changes nothing.
    EXPECT_TRUE(params.erase("placement"));
    EXPECT_FALSE(params.erase("placement"));
    EXPECT_EQ(keys(params), (std::vector<std::string>{"ad_type", "result", "connection"}));

    // Erasing forgets the old place: "placement" was second and now comes after "connection".
    params.set("placement", "moneyReward");
    EXPECT_EQ(keys(params), (std::vector<std::string>{"ad_type", "result", "connection", "placement"}));

    params.clear();
    EXPECT_TRUE(params.empty());
    EXPECT_EQ(params.begin(), params.end());
}

TEST(OrderedDict, ARepeatedKeyInTheInitialiserKeepsItsFirstPlace) {
    OrderedDict params{{"x", 1}, {"y", 2}, {"x", 3}};
    // The later value wins but the first position stays, so "x" reads 3 and still precedes "y".
    EXPECT_EQ(params.toJson().dump(), R"({"x":3,"y":2})");
}

}  // namespace
}  // namespace engine
