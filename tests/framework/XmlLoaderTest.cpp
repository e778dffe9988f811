// Building node trees from the small node files in tests/fixtures/loader/.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"
#include "framework/NodeTreeText.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Notes how often onLoaded ran and how many children were there at that moment. The count is
// stored before the base's onLoaded, so it shows what the loader alone had attached.
class Counting : public NodeExt_ {
public:
    TDG_CREATE_FUNC(Counting)
    int loadedCalls = 0;
    size_t childrenAtLoaded = 0;
    void onLoaded() override {
        ++loadedCalls;
        childrenAtLoaded = children().size();
        NodeExt_::onLoaded();
    }
};

// Adds its badge in onLoaded, looking it up first, as every override must (it can run twice).
class Panel : public NodeExt_ {
public:
    TDG_CREATE_FUNC(Panel)
    int loadedCalls = 0;
    void onLoaded() override {
        // Counted before the lookup, so a second call shows in loadedCalls even though it adds no
        // second badge.
        ++loadedCalls;
        if (!childByName("badge")) {
            engine::Node* badge = engine::Node::create();
            badge->setName("badge");
            addChild(badge);
        }
        NodeExt_::onLoaded();
    }
};

// Takes the property "speed" by name and "visible" by id, leaving the node's visibility alone.
class Taker : public NodeExt_ {
public:
    TDG_CREATE_FUNC(Taker)
    std::vector<std::string> taken;
    bool setProperty(int id, const std::string& value) override {
        // False means "not taken", and the loader goes on to the next handler; true ends the
        // search, so the engine's own handling is not reached. The id is looked up by name, which
        // keeps the class free of the number behind it.
        if (id != xmlLoader::strToPropertyType("visible")) return false;
        taken.push_back("visible=" + value);
        return true;
    }
    // The overload by name gets the attribute's text as written, with macros not expanded, unlike
    // the overload by id.
    bool setProperty(const std::string& name, const std::string& value) override {
        if (name != "speed") return false;
        taken.push_back("speed=" + value);
        return true;
    }
};

class ProbeComponent : public NodeComponent {
public:
    TDG_CREATE_FUNC(ProbeComponent)
    std::string level;
    NodeExt* ownerAtAdd = nullptr;
    void load(pugi::xml_node& xml) override { level = xml.attribute("level").value(); }
    // The owner is stored at the moment of the call, so the test can tell that it was already set
    // when onAdded ran and not just some time later.
    void onAdded() override { ownerAtAdd = getOwner(); }
};

class Thrower : public NodeExt_ {
public:
    TDG_CREATE_FUNC(Thrower)
    bool setProperty(const std::string& name, const std::string&) override {
        // Throws in the middle of a load, with the parent element still under way, to test that
        // the loader unwinds its own state.
        if (name == "explode") throw std::runtime_error("hook failed");
        return false;
    }
};

struct Recorder : PrepareXmlService {
    std::vector<std::string> roots;
    void prepare(pugi::xml_node root) override {
        roots.push_back(root.name());
        // A pugi::xml_node passed by value is still a handle to the same document, so this changes
        // the document and not a copy.
        root.remove_attribute("drop_me");
    }
};

class XmlLoader : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The file system is shared by the whole process, and tests here change its search paths.
        // It is reset both before and after a test so that no paths carry over.
        engine::FileSystem::shared().reset();
        engine::FileSystem::shared().setResourceRoot(TDG_FIXTURES_DIR);
        Factory* f = Factory::shared();
        // These names are what a type attribute in a node file gives. They must be booked before
        // the first load, since a type that is not known makes no node.
        f->book<Counting>("counting");
        f->book<Panel>("panel");
        f->book<Taker>("taker");
        f->book<ProbeComponent>("probe_component");
        f->book<Thrower>("thrower");
    }
    void TearDown() override {
        engine::FileSystem::shared().reset();
        EngineTest::TearDown();
    }

    // Passes a null parent through, so nested lookups such as child(child(root, "group"), "leaf")
    // end in null and fail a check instead of crashing.
    static engine::Node* child(engine::Node* n, const std::string& name) { return n ? n->childByName(name) : nullptr; }

    static IntrusivePtr<engine::Node> fromText(const std::string& text) {
        // The document is local and ends with this call, so the tree that is returned must not
        // point into it.
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str()));
        return xmlLoader::load_node(doc.document_element());
    }
};

TEST_F(XmlLoader, TemplateBuildsTheNodeAndTheElementIsAppliedOverIt) {
    IntrusivePtr<Counting> node = xmlLoader::load_node<Counting>("loader/template_root.xml");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name(), "derived");
    EXPECT_EQ(node->position(), engine::Vec2(5, 6)) << "the including element wins";
    EXPECT_EQ(node->contentSize(), engine::Size(10, 20)) << "what the template set stays";
    EXPECT_TRUE(child(node.get(), "part"));
    EXPECT_EQ(node->loadedCalls, 1) << "onLoaded once, after everything";
    // The one child, "part", was already in place when onLoaded ran, so the call comes after the
    // template's children and not before them.
    EXPECT_EQ(node->childrenAtLoaded, 1u);

    IntrusivePtr<Counting> chained = xmlLoader::load_node<Counting>("loader/template_chain.xml");
    ASSERT_TRUE(chained);
    EXPECT_EQ(chained->name(), "derived");
    EXPECT_FLOAT_EQ(chained->scaleX(), 2);
    EXPECT_EQ(chained->loadedCalls, 1);

    // The file loads as before, but a Counting is no Scene, so the cast fails and the caller gets
    // null.
    EXPECT_FALSE(xmlLoader::load_node<engine::Scene>("loader/template_root.xml")) << "the typed form casts";
}

TEST_F(XmlLoader, ATypeArgumentOverridesTheTemplatesType) {
    IntrusivePtr<engine::Node> node = xmlLoader::load_node("loader/template_root.xml", "panel");
    ASSERT_TRUE(dynamic_cast<Panel*>(node.get()));
    // The type argument replaces the class alone; the file's attributes are applied to the Panel
    // as they would be to a Counting.
    EXPECT_EQ(node->name(), "derived");
}

TEST_F(XmlLoader, ChildrenAreReusedByNameAndByPath) {
    IntrusivePtr<engine::Node> root = xmlLoader::load_node("loader/reuse.xml");
    ASSERT_TRUE(root);
    std::vector<std::string> names;
    for (engine::Node* c : root->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"item", "group", "listed"}))
        << "one item; the validated block adds nothing; other tags are ignored";

    engine::Node* item = child(root.get(), "item");
    EXPECT_EQ(item->position(), engine::Vec2(1, 2));
    EXPECT_EQ(item->contentSize(), engine::Size(3, 4));

    // The leaf is reached through its parent, so the scale was applied to the node inside "group"
    // and not to a new one under the root.
    engine::Node* leaf = child(child(root.get(), "group"), "leaf");
    ASSERT_TRUE(leaf);
    EXPECT_FLOAT_EQ(leaf->scaleX(), 2);
    EXPECT_EQ(leaf->parent(), child(root.get(), "group")) << "not re-parented";
    // Listed last in children() above although its z order is the lowest, so at this point the
    // list still has the order of adding.
    EXPECT_EQ(child(root.get(), "listed")->localZOrder(), -1);
}

TEST_F(XmlLoader, AttributesApplyInDocumentOrder) {
    IntrusivePtr<engine::Node> root = xmlLoader::load_node("loader/order.xml");
    ASSERT_TRUE(root);
    // The two children differ in which attribute comes first. The stretch derives a scale from the
    // size known at that moment: 0.5 when the size was read before it, and the untouched scale of
    // 1 when it was not.
    EXPECT_FLOAT_EQ(child(root.get(), "size_first")->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(child(root.get(), "strech_first")->scaleX(), 1) << "no size yet when the stretch was read";
}

TEST_F(XmlLoader, MacrosOfElementsAndTheirScope) {
    IntrusivePtr<engine::Node> root = xmlLoader::load_node("loader/macros.xml");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_EQ(root->children()[0]->name(), "inner");
    EXPECT_EQ(root->children()[0]->tag(), 0) << "the macroses element comes later in the document";
    EXPECT_EQ(child(root.get(), "tagged")->tag(), 42);
    // Read after the load has ended: the values do not go away with the file that set them, so a
    // later load can see them.
    EXPECT_EQ(xmlLoader::macros::get("label"), "inner") << "a node file's macros stay process-wide";
}

TEST_F(XmlLoader, UnknownAttributesAndTypesAreLoggedAndSkipped) {
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Node> root = xmlLoader::load_node("loader/unknown_attr.xml");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->position(), engine::Vec2(3, 4)) << "the attributes after it still apply";
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(log.count("unknown property 'colour'"), 1);
    // The log names the file as well, so the unknown attribute can be found.
    EXPECT_TRUE(log.contains("loader/unknown_attr.xml"));
    EXPECT_EQ(log.count("no node is made for type 'no_such_type'"), 1);
    EXPECT_EQ(log.count("'events' under Node"), 1) << "only a NodeExt keeps events";
}

TEST_F(XmlLoader, PropertiesGoToTheNodesOwnHooksFirst) {
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Node> node = fromText(R"(<node type="taker" visible="no" speed="##v##" pos="1x1"/>)");
    auto* taker = dynamic_cast<Taker*>(node.get());
    ASSERT_TRUE(taker);
    EXPECT_TRUE(taker->isVisible()) << "the hook took visible, so the engine's visibility is untouched";
    // "v" is not set as a macro, and the hook by name shows the text exactly as it stands in the
    // element. The pos attribute matches neither hook's condition and so is not in the list.
    EXPECT_EQ(taker->taken, (std::vector<std::string>{"visible=no", "speed=##v##"}))
        << "by id after macro expansion, by name with the raw value";
    EXPECT_FALSE(log.contains("unknown property"));
}

TEST_F(XmlLoader, MissingFile) {
    engine::testkit::LogCapture log;
    EXPECT_FALSE(xmlLoader::load_node("loader/nope.xml"));
    EXPECT_FALSE(xmlLoader::load_node("loader/nope.xml"));
    EXPECT_EQ(log.count("cannot read node file 'loader/nope.xml'"), 1) << "one line per path, however often asked";

    IntrusivePtr<engine::Node> fresh = xmlLoader::load_node("loader/nope.xml", "counting");
    ASSERT_TRUE(fresh) << "with a type, a fresh node with nothing applied";
    EXPECT_EQ(fresh->name(), "");
    // onLoaded still runs once for the fresh node, although no file was applied to it.
    EXPECT_EQ(dynamic_cast<Counting*>(fresh.get())->loadedCalls, 1);

    std::string error;
    xmlLoader::Document doc = xmlLoader::loadDoc("loader/nope.xml", pugi::parse_default, &error);
    // Even for a missing file loadDoc gives a document that can be dereferenced. The failure shows
    // in the missing root element and in the error text.
    EXPECT_FALSE(doc->document_element());
    EXPECT_NE(error.find("file not found"), std::string::npos);
}

TEST_F(XmlLoader, BrokenFile) {
    engine::testkit::LogCapture log;
    std::string error;
    xmlLoader::Document doc = xmlLoader::loadDoc("loader/broken.xml", pugi::parse_default, &error);
    EXPECT_NE(error.find("cannot parse node file 'loader/broken.xml'"), std::string::npos) << error;
    EXPECT_NE(error.find("at offset"), std::string::npos) << error;
    // The failure is reported twice: to the caller through the error string and to the log.
    EXPECT_TRUE(log.contains("loader/broken.xml"));

    // The partial document is used as it is.
    IntrusivePtr<engine::Node> node = xmlLoader::load_node("loader/broken.xml");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name(), "a");
    EXPECT_TRUE(child(node.get(), "b"));
}

TEST_F(XmlLoader, ATemplatedChildHoldsOneSetOfItsOwnNodes) {
    IntrusivePtr<engine::Node> window = xmlLoader::load_node("loader/window_with_panel.xml");
    ASSERT_TRUE(window);
    auto* panel = dynamic_cast<Panel*>(child(window.get(), "p1"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->loadedCalls, 2) << "once after its template, once from the window's descent";
    // One badge after two onLoaded calls, because Panel looks for it before adding. Without that
    // lookup there would be two.
    EXPECT_EQ(panel->childCount(), 1u);
    EXPECT_EQ(panel->position(), engine::Vec2(10, 10));
    EXPECT_EQ(panel->contentSize(), engine::Size(50, 50));
}

TEST_F(XmlLoader, AFileThatIncludesItselfStopsAtTheNestingBound) {
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Node> node = xmlLoader::load_node("loader/self_include.xml");
    ASSERT_TRUE(node);
    int depth = 0;
    // Follows the first child down to a node without children. The root counts as 1, so the chain
    // holds exactly as many nodes as the bound allows.
    for (engine::Node* n = node.get(); n; n = n->children().empty() ? nullptr : n->children()[0]) ++depth;
    EXPECT_EQ(depth, xmlLoader::kMaxFileNesting);
    EXPECT_EQ(log.count("nested deeper than"), 1);
}

TEST_F(XmlLoader, DeeplyNestedElementsStopAtTheNestingBound) {
    std::string text;
    // Fifty levels more than the bound, all in one text without templates, so it is the bound on
    // elements that stops the load and not the one on files.
    const int levels = xmlLoader::kMaxElementNesting + 50;
    for (int i = 0; i < levels; ++i) text += "<node type=\"node\">";
    for (int i = 0; i < levels; ++i) text += "</node>";
    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Node> node = fromText(text);
    ASSERT_TRUE(node);
    int depth = 0;
    for (engine::Node* n = node.get(); n; n = n->children().empty() ? nullptr : n->children()[0]) ++depth;
    EXPECT_EQ(depth, xmlLoader::kMaxElementNesting);
    // One line for fifty levels too many: the descent ends at the first element beyond the bound
    // and does not visit those inside it.
    EXPECT_EQ(log.count("elements nested deeper than"), 1);
}

TEST_F(XmlLoader, ParametersComponentsAndOtherTagsGoToTheNodeExt) {
    Macros::set("unit", "tank");
    engine::testkit::LogCapture log;
    IntrusivePtr<NodeExt_> node = xmlLoader::load_node<NodeExt_>("loader/extension.xml");
    ASSERT_TRUE(node);
    const ParamCollection& params = node->getParamCollection();
    EXPECT_EQ(params.get("speed"), "3");
    // The macro set at the top of the test was expanded on the way into the collection.
    EXPECT_EQ(params.get("key"), "tank");
    EXPECT_EQ(params.get("text"), "body");
    // One component although the file names a second type: that one is not a component, so it gets
    // a log line and is skipped.
    ASSERT_EQ(node->getComponents().size(), 1u);
    auto* component = dynamic_cast<ProbeComponent*>(node->getComponents()[0].get());
    ASSERT_TRUE(component);
    EXPECT_EQ(component->level, "2");
    EXPECT_EQ(component->ownerAtAdd, node.get());
    EXPECT_EQ(log.count("'not_a_component' is not a component type"), 1);

    ParamCollection fromFile;
    xmlLoader::load_paramcollection(fromFile, "loader/params.xml");
    // string() joins the pairs as name:value with commas between them, in one line that is easy to
    // compare.
    EXPECT_EQ(fromFile.string(), "a:1,b:2");
}

TEST_F(XmlLoader, NodeExtLoadsItsOwnFileAndTheDirectoryStackIsBalanced) {
    IntrusivePtr<Counting> node = Counting::create();
    node->load("loader", "panel.xml");
    EXPECT_EQ(node->name(), "panel");
    EXPECT_EQ(node->loadedCalls, 1);
    // The folder may be given with or without its trailing slash. Loading again into the same node
    // runs onLoaded again, hence 2.
    node->load("loader/", "panel.xml");
    EXPECT_EQ(node->loadedCalls, 2);
    node->load("");
    EXPECT_EQ(node->loadedCalls, 2) << "an empty path does nothing";
    EXPECT_TRUE(xmlLoader::directories().empty());
    // The reference that is left is the one held by the local pointer. A higher count would mean
    // that a load kept the node alive.
    EXPECT_EQ(node->referenceCount(), 1) << "the booking reference was given back";

    // The throw comes from an element nested in another. The exception has to reach the caller,
    // and the directory stack has to be empty again after it.
    EXPECT_THROW(fromText(R"(<node type="nodeext"><node type="thrower" explode="1"/></node>)"), std::runtime_error);
    EXPECT_TRUE(xmlLoader::directories().empty()) << "a hook that throws leaves nothing booked";
}

TEST_F(XmlLoader, PrepareServicesSeeEveryDocumentRoot) {
    Recorder recorder;
    xmlLoader::addPrepareXmlService(&recorder);
    engine::testkit::LogCapture log;
    xmlLoader::Document doc = xmlLoader::loadDoc("loader/panel.xml");
    EXPECT_EQ(recorder.roots, std::vector<std::string>{"node"});
    IntrusivePtr<engine::Node> node = xmlLoader::load_node("loader/template_root.xml");
    // One root from the loadDoc call above and two from this load, the file itself and its
    // template.
    EXPECT_EQ(recorder.roots, (std::vector<std::string>{"node", "node", "node"})) << "templates are documents too";
    // The loader holds the bare pointer, so the service must be taken out before recorder goes out
    // of scope. No ASSERT stands between adding and removing here, since it would return before
    // this line.
    xmlLoader::removePrepareXmlService(&recorder);
}

// Drops every attribute "drop_me" and notes each one it saw.
struct Dropper : PrepareXmlService {
    int seen = 0;
    void prepare(pugi::xml_node root) override {
        // Goes down from first child to first child and does not visit siblings. The documents it
        // is used on have a single element.
        for (pugi::xml_node n = root; n; n = n.first_child()) {
            if (n.attribute("drop_me")) ++seen;
            n.remove_attribute("drop_me");
        }
    }
};

TEST_F(XmlLoader, CachedAndUncachedLoadsGiveTheSameTree) {
    ASSERT_TRUE(xmlLoader::documentCacheEnabled());
    auto load = [] {
        IntrusivePtr<engine::Node> root = xmlLoader::load_node("loader/cached_screen.xml");
        EXPECT_TRUE(root);
        // Macros set by a file outlive its load. Without this, the second load would start with
        // values left by the first, and the trees could differ for that reason alone.
        Macros::clear();
        return root ? nodeTreeText(root.get()) : std::string();
    };
    xmlLoader::setDocumentCacheEnabled(false);
    // The tree built with the cache off is the reference for the two cached loads. The count of 0
    // after it shows that nothing was kept while the cache was off.
    const std::string uncached = load();
    EXPECT_EQ(xmlLoader::cachedDocumentCount(), 0u);
    xmlLoader::setDocumentCacheEnabled(true);
    const std::string first = load();
    EXPECT_EQ(xmlLoader::cachedDocumentCount(), 4u) << "the screen, the row, the template and its base";
    const std::string again = load();
    // Three empty strings would pass the comparisons below too, so these checks first make sure
    // that the tree has the expected content.
    EXPECT_NE(uncached.find("Sprite \"icon\""), std::string::npos) << uncached;
    EXPECT_NE(uncached.find("\"listed2\""), std::string::npos) << uncached;
    EXPECT_NE(uncached.find("Sprite \"inner\" pos=48.00x1.00"), std::string::npos) << uncached;
    EXPECT_EQ(first, uncached);
    EXPECT_EQ(again, uncached) << "the cached documents are read, never changed";

    // A document given to the loader is not consumed either: applied twice, it builds the same.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<node type="node" name="a" pos="1x2" macroses="t:5"><node type="node" tag="##t##"/></node>)"));
    IntrusivePtr<engine::Node> once = xmlLoader::load_node(doc.document_element());
    IntrusivePtr<engine::Node> twice = xmlLoader::load_node(doc.document_element());
    // Had the first load removed the attributes it used, the second tree would lack its name and
    // position.
    EXPECT_EQ(nodeTreeText(once.get()), nodeTreeText(twice.get()));
    // The root's "t:5" gives the macro that the child's "##t##" reads, so the child's tag is 5.
    EXPECT_EQ(twice->children().at(0)->tag(), 5);
}

TEST_F(XmlLoader, TheDocumentCacheFollowsTheFilesAndThePreparesRunPerLoad) {
    engine::testkit::TempDir dir;
    auto& fs = engine::FileSystem::shared();
    fs.setSearchPaths({dir.path()});
    dir.write("screen.xml", R"(<node type="node" name="first" drop_me="1"/>)");
    EXPECT_EQ(xmlLoader::load_node("screen.xml")->name(), "first");
    EXPECT_EQ(xmlLoader::cachedDocumentCount(), 1u);

    // Written through the file system: the cache is dropped and the new text read.
    ASSERT_TRUE(fs.writeText(dir.path() + "/screen.xml", R"(<node type="node" name="second" drop_me="1"/>)"));
    EXPECT_EQ(xmlLoader::load_node("screen.xml")->name(), "second");

    // Each load prepares a copy of its own: the service sees the attribute every time.
    Dropper dropper;
    xmlLoader::addPrepareXmlService(&dropper);
    xmlLoader::load_node("screen.xml");
    xmlLoader::load_node("screen.xml");
    xmlLoader::Document copy = xmlLoader::cachedDoc("screen.xml");
    xmlLoader::SharedDocument prepared = xmlLoader::sharedDoc("screen.xml");
    // Two load_node calls, one cachedDoc and one sharedDoc make four preparations, and each of
    // them still found the attribute.
    EXPECT_EQ(dropper.seen, 4);
    EXPECT_FALSE(copy->document_element().attribute("drop_me")) << "the caller's copy is prepared";
    EXPECT_FALSE(prepared->document_element().attribute("drop_me"));
    xmlLoader::removePrepareXmlService(&dropper);
    // With nothing to prepare, readers share the cached document itself.
    EXPECT_EQ(xmlLoader::sharedDoc("screen.xml").get(), xmlLoader::sharedDoc("screen.xml").get());
    // The attribute is there again now that the service is gone, so the earlier preparations
    // worked on copies and left the cached document as it was read.
    EXPECT_TRUE(xmlLoader::sharedDoc("screen.xml")->document_element().attribute("drop_me"));

    // Another search path: the same name is another file.
    engine::testkit::TempDir other;
    other.write("screen.xml", R"(<node type="node" name="elsewhere"/>)");
    fs.setSearchPaths({other.path()});
    EXPECT_EQ(xmlLoader::load_node("screen.xml")->name(), "elsewhere");

    xmlLoader::purgeDocumentCache();
    EXPECT_EQ(xmlLoader::cachedDocumentCount(), 0u);
    // loadDoc reads the file as it is now, whatever the cache holds.
    xmlLoader::load_node("screen.xml");
    // The load above put the file into the cache, and this write does not tell the file system.
    // The cached text is now out of date, which shows that loadDoc does not take it from there.
    other.write("screen.xml", R"(<node type="node" name="changed_behind"/>)");
    EXPECT_STREQ(xmlLoader::loadDoc("screen.xml")->document_element().attribute("name").value(), "changed_behind");
}

// Removes one attribute from every element, and tells its generation unless told not to.
struct Versioned : PrepareXmlService {
    // How often prepare ran since the test last set it to 0; one run stands for one document
    // prepared.
    int runs = 0;
    uint64_t gen = 1;
    bool tells = true;
    std::string drop = "pos";
    void prepare(pugi::xml_node root) override {
        ++runs;
        // An open list in place of recursion. It takes in siblings as well as children, so nested
        // nodes such as "mark" are handled too.
        std::vector<pugi::xml_node> pending{root};
        while (!pending.empty()) {
            pugi::xml_node n = pending.back();
            pending.pop_back();
            n.remove_attribute(drop.c_str());
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) pending.push_back(c);
        }
    }
    // With kUnknownGeneration the loader cannot tell whether a prepared copy is still valid, so it
    // prepares on each load. With a number it may keep the copy while the number stays the same.
    uint64_t generation() const override { return tells ? gen : kUnknownGeneration; }
};

TEST_F(XmlLoader, APreparedCopyIsKeptWhileTheServicesGenerationsStand) {
    engine::testkit::TempDir dir;
    auto& fs = engine::FileSystem::shared();
    fs.setSearchPaths({dir.path()});
    dir.write("slot.xml", R"(<node type="node" name="slot" tag="7" pos="1x1"><node type="node" name="mark" tag="8"/></node>)");
    dir.write("screen.xml",
              R"(<node type="node" name="screen" tag="1" pos="2x3"><node template="slot.xml" name="a" z="1"/>)"
              R"(<node template="slot.xml" name="b" tag="9"/></node>)");
    Versioned service;
    xmlLoader::addPrepareXmlService(&service);
    auto tree = [] {
        IntrusivePtr<engine::Node> root = xmlLoader::load_node("screen.xml");
        return root ? nodeTreeText(root.get()) : std::string();
    };
    // Prepared per load (the service does not tell its generation): what the kept copies must give.
    service.tells = false;
    const std::string perLoad = tree();
    // The screen is prepared once and slot.xml twice, once for "a" and once for "b".
    EXPECT_EQ(service.runs, 3) << "the screen and each template use";
    EXPECT_NE(perLoad.find("\"screen\" pos=0.00x0.00"), std::string::npos) << perLoad;
    EXPECT_NE(perLoad.find("\"a\" pos=0.00x0.00 size=0.00x0.00 visible=yes z=1"), std::string::npos) << perLoad;

    service.tells = true;
    service.runs = 0;
    EXPECT_EQ(tree(), perLoad);
    EXPECT_EQ(tree(), perLoad) << "loaded again from the kept copies";
    // Two loads, yet two runs in all: one for screen.xml and one for slot.xml. Preparing per load
    // would have made it six.
    EXPECT_EQ(service.runs, 2) << "each file prepared once";
    EXPECT_EQ(xmlLoader::sharedDoc("slot.xml").get(), xmlLoader::sharedDoc("slot.xml").get());

    // Another generation prepares again, with the service's new settings.
    service.gen = 2;
    service.drop = "z";
    // Builds the reference for the new settings without kept copies, in the same way as at the
    // start of the test.
    service.tells = false;
    const std::string perLoad2 = tree();
    service.tells = true;
    service.runs = 0;
    EXPECT_EQ(tree(), perLoad2);
    EXPECT_EQ(service.runs, 2);
    // The two references must differ. Otherwise a stale copy from the first generation would pass
    // the comparison above unnoticed.
    EXPECT_NE(perLoad2, perLoad);
    EXPECT_NE(perLoad2.find("\"screen\" pos=2.00x3.00"), std::string::npos) << perLoad2;
    // Now z is dropped and pos stays: "a" takes its position 1x1 from slot.xml and loses its own z
    // of 1.
    EXPECT_NE(perLoad2.find("\"a\" pos=1.00x1.00 size=0.00x0.00 visible=yes z=0"), std::string::npos) << perLoad2;

    // A file written through the file system, or another list of services, prepares again.
    ASSERT_TRUE(fs.writeText(dir.path() + "/slot.xml", R"(<node type="node" name="slot"><node type="node" name="mark2"/></node>)"));
    service.runs = 0;
    EXPECT_NE(tree().find("mark2"), std::string::npos);
    // Both files are prepared again although one was written, because a write through the file
    // system drops the whole cache.
    EXPECT_EQ(service.runs, 2);
    Versioned second;
    // No element in these files has this attribute, so the second service changes nothing in the
    // tree. What counts is that the list of services is another one.
    second.drop = "visible";
    xmlLoader::addPrepareXmlService(&second);
    service.runs = 0;
    tree();
    EXPECT_EQ(service.runs, 2);
    EXPECT_EQ(second.runs, 2);
    tree();
    // Still 2 after one more load: the copies prepared for the longer list are kept in their turn.
    EXPECT_EQ(service.runs, 2);
    xmlLoader::removePrepareXmlService(&second);
    xmlLoader::removePrepareXmlService(&service);
}

// Takes the id 950 once it is booked.
class LateTaker : public NodeExt_ {
public:
    TDG_CREATE_FUNC(LateTaker)
    std::string seen;
    bool setProperty(int id, const std::string& value) override {
        // The same number that the test books for "late_step". Until that booking the name leads
        // to no id, and this hook does not get the value.
        if (id != 950) return false;
        seen = value;
        return true;
    }
};

TEST_F(XmlLoader, APropertyBookedAfterItsFileWasCachedReachesItsClass) {
    engine::testkit::TempDir dir;
    engine::FileSystem::shared().setSearchPaths({dir.path()});
    Factory::shared()->book<LateTaker>("late_taker");
    dir.write("late.xml", R"(<node type="late_taker" late_step="7"/>)");
    engine::testkit::LogCapture log;
    IntrusivePtr<LateTaker> before = xmlLoader::load_node<LateTaker>("late.xml");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->seen, "");
    EXPECT_EQ(log.count("unknown property 'late_step'"), 1);
    ASSERT_TRUE(xmlLoader::bookProperty("late_step", 950));
    IntrusivePtr<LateTaker> after = xmlLoader::load_node<LateTaker>("late.xml");
    ASSERT_TRUE(after);
    // Still the one document from the first load, so keeping it must not fix "late_step" as
    // unknown: the name has to be matched against what is booked by now.
    EXPECT_EQ(xmlLoader::cachedDocumentCount(), 1u) << "read from the cache";
    EXPECT_EQ(after->seen, "7");
}

TEST_F(XmlLoader, ATemplateFanOutStopsAtTheElementBudget) {
    // Each file uses the next one three times: 3^30 elements if nothing stopped it.
    engine::testkit::TempDir dir;
    engine::FileSystem::shared().setSearchPaths({dir.path()});
    const int depth = 30;
    for (int i = 0; i < depth; ++i) {
        const std::string next = "fan" + std::to_string(i + 1) + ".xml";
        std::string text = "<node type=\"node\">";
        for (int k = 0; k < 3; ++k) text += "<node template=\"" + next + "\"/>";
        dir.write("fan" + std::to_string(i) + ".xml", text + "</node>");
    }
    // The last file of the chain has no children of its own; fan0 to fan29 each have three.
    dir.write("fan" + std::to_string(depth) + ".xml", "<node type=\"node\"/>");

    engine::testkit::LogCapture log;
    IntrusivePtr<engine::Node> root = xmlLoader::load_node("fan0.xml");
    ASSERT_TRUE(root);
    EXPECT_EQ(xmlLoader::elementsOfLastLoad(), xmlLoader::kMaxElementsPerLoad);
    EXPECT_EQ(log.count("one load reached its budget of 20000 elements"), 1);
    size_t nodes = 0;
    std::vector<engine::Node*> open{root.get()};
    while (!open.empty()) {
        engine::Node* n = open.back();
        open.pop_back();
        ++nodes;
        for (engine::Node* c : n->children()) open.push_back(c);
    }
    EXPECT_LE(nodes, static_cast<size_t>(xmlLoader::kMaxElementsPerLoad));
    // A child made through a template costs two elements, the including one and the template's
    // root. The nodes therefore come to about half the budget, and fewer would mean that the load
    // stopped too early.
    EXPECT_GT(nodes, static_cast<size_t>(xmlLoader::kMaxElementsPerLoad / 2));

    // The next load has a budget of its own.
    IntrusivePtr<engine::Node> small = xmlLoader::load_node("fan29.xml");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->childCount(), 3u);
    // Seven elements for four nodes: the root of fan29, its three including elements, and the root
    // of fan30 read three times.
    EXPECT_EQ(xmlLoader::elementsOfLastLoad(), 1 + 3 + 3);
    // Still the one line from the first load, so the small load did not start with the budget
    // already used up.
    EXPECT_EQ(log.count("budget"), 1);
}

TEST(ValueLists, SplitAndSum) {
    struct Row { const char* text; std::vector<std::string> pieces; };
    for (const Row& r : std::vector<Row>{{"[1,2],3x4", {"[1,2]", "3", "4"}},
                                         {"", {""}},
                                         {"100x50", {"100", "50"}},
                                         {"x5", {"x5"}},
                                         {"ax1", {"ax1"}},
                                         {"[1x2]x3", {"[1x2]x3"}},
                                         {"[1,2]5x3", {"[1,2]5", "3"}},
                                         {"a,b,", {"a", "b", ""}}}) {
        // In these rows a comma splits outside brackets, and an x splits where a digit stands
        // before it outside brackets: "3x4" gives two pieces, while "x5", "ax1" and "[1x2]x3" stay
        // whole. An empty text gives one empty piece, and a comma at the end adds one.
        EXPECT_EQ(splitValueList(r.text), r.pieces) << r.text;
    }
    std::vector<std::string> pieces{"1.5+1.5", "10+5", "2", "1+x+2"};
    EXPECT_FLOAT_EQ(parseFloatSum(pieces, 0), 3.0f);
    EXPECT_EQ(parseIntSum(pieces, 1), 15);
    EXPECT_EQ(parseIntSum(pieces, 2), 2);
    // A term that is no number counts as 0, and the terms after it are still added: 1 + 0 + 2 = 3.
    EXPECT_EQ(parseIntSum(pieces, 3), 3);
    EXPECT_EQ(parseIntSum(pieces, 9), 0) << "past the end";
    EXPECT_FLOAT_EQ(parseFloatSum(pieces, 9), 0);
}

}  // namespace
}  // namespace game
