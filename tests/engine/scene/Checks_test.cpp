// Values kept in groups (a struct member per group) and rules over a whole component's values, as scene
// files meet them.
#include "SceneFixture.hpp"

namespace engine::testing {
namespace {

// A plain group of values, not a component. It is never registered as a type; its members reach
// scene files through the component that holds it.
struct Rung {
    std::vector<int> prices;
    Ref<SceneObject> icon;
};

class Ladder : public Component {
public:
    std::vector<int> steps;
    Rung low, high;
    // Passing two member pointers, first the group and then the value in it, gives each grouped
    // value a flat key of its own. The same Rung member can serve several keys, as prices does for
    // low and high. The icon of `high` has no key, so a scene file cannot set it.
    static void describe(TypeBuilder<Ladder>& t) {
        t.field("steps", &Ladder::steps)
            .field("lowprices", &Ladder::low, &Rung::prices)
            .field("lowicon", &Ladder::low, &Rung::icon)
            .field("highprices", &Ladder::high, &Rung::prices)
            .check([](const Ladder& l) {
                // An empty string means the rule holds; other text is the error. Steps [1, 2] give
                // "steps has 2 entries; it needs 3", while more than three entries pass.
                return l.steps.size() >= 3 ? std::string()
                                           : "steps has " + std::to_string(l.steps.size()) + " entries; it needs 3";
            });
    }
};

class Checks : public SceneTest {
protected:
    // The type has to be known before a scene that names it is loaded, so each test starts with it
    // registered.
    Checks() { engine.types().add<Ladder>("Ladder"); }
};

TEST_F(Checks, ValuesOfAGroupAreSetAndReadThroughTheirStructMember) {
    load(R"({"objects": [{"name": "Icon"}, {"name": "L", "components": [{"type": "Ladder", "steps": [1, 2, 3],
        "lowprices": [10, 20], "lowicon": "/Icon", "highprices": [30]}]}]})");
    const Ladder& l = *at("/L").getComponent<Ladder>();
    EXPECT_EQ(l.low.prices, (std::vector<int>{10, 20}));
    EXPECT_EQ(l.low.icon, &at("/Icon"));
    EXPECT_EQ(l.high.prices, (std::vector<int>{30}));
    EXPECT_TRUE(l.high.icon == nullptr);
    // The way back: the type's field reads the live component and gives JSON again, with the
    // reference turned into the object's path.
    const TypeInfo& info = *engine.types().find<Ladder>();
    EXPECT_EQ(info.field("highprices")->get(l), nlohmann::json({30}));
    EXPECT_EQ(info.field("lowicon")->get(l), "/Icon");
}

TEST_F(Checks, ABrokenRuleFailsTheLoadNamingTheFileTheObjectAndTheType) {
    // Defining this prefab succeeds although its single step breaks the rule. The rule is applied
    // when a scene uses the prefab, to the values the instance ends up with.
    prefabs->define("ladder", R"({"name": "ladder", "components": [{"type": "Ladder", "steps": [1]}]})");
    struct Case {
        const char* what;
        const char* scene;
        const char* object;
        const char* broken;
    };
    const Case cases[] = {
        {"too few", R"({"objects": [{"name": "L", "components": [{"type": "Ladder", "steps": [1, 2]}]}]})", "/L",
         "Ladder: steps has 2 entries; it needs 3"},
        {"left at its default", R"({"objects": [{"name": "A", "children": [{"name": "L", "components": [{"type": "Ladder"}]}]}]})",
         "/A/L", "Ladder: steps has 0 entries"},
        {"in a prefab", R"({"objects": [{"prefab": "ladder", "name": "P"}]})", "/P", "Ladder: steps has 1 entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = loadError(c.scene);
        EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
        // The object's full path comes right before the type, as in "/A/L: Ladder: ...". The
        // search is for a part of the message, so a case may give just the start of the rule's
        // text.
        EXPECT_NE(message.find(std::string(c.object) + ": " + c.broken), std::string::npos) << message;
    }
    // The instance's own value mends its prefab's.
    EXPECT_EQ(loadError(R"({"objects": [{"prefab": "ladder", "components": [{"type": "Ladder", "steps": [1, 2, 3]}]}]})"),
              "(loaded without error)");
    EXPECT_TRUE(events.empty()) << "nothing of a refused scene woke";
}

// A link of a chain: its rule follows `next` to another link, so it holds only once every object's
// fields are in, whichever comes first in the file.
class Link : public Component {
public:
    Ref<Link> next;
    static void describe(TypeBuilder<Link>& t) {
        // The return type is spelled out because the branches return a literal, a string and an
        // empty initialiser, from which none could be deduced.
        t.field("next", &Link::next).check([](const Link& link) -> std::string {
            // Has to come first, since the next test reads through `next`.
            if (!link.next) return "a link needs a next link";
            if (!link.next->next) return "its next link " + link.next->object().path() + " has no next link";
            return {};
        });
    }
};

TEST_F(Checks, ARuleMayFollowReferencesToObjectsSetLaterInTheFile) {
    engine.types().add<Link>("Link");
    // A and B point at each other, so whichever is filled first refers to a link not yet filled.
    // The rule looks two links ahead and no further, so the ring does not make it loop.
    EXPECT_EQ(loadError(R"({"objects": [{"name": "A", "components": [{"type": "Link", "next": "/B"}]},
        {"name": "B", "components": [{"type": "Link", "next": "/A"}]}]})"),
              "(loaded without error)");
    // B has no next link and so breaks the rule itself, but the message looked for is the one
    // about A, which can only be found by following A's reference.
    const std::string broken = loadError(R"({"objects": [{"name": "A", "components": [{"type": "Link", "next": "/B"}]},
        {"name": "B", "components": [{"type": "Link"}]}]})");
    EXPECT_NE(broken.find("/A: Link: its next link /B has no next link"), std::string::npos) << broken;
}

}  // namespace
}  // namespace engine::testing
