#include "platform/desktop/LaunchControl.h"
#include "support/FixtureHome.h"
#include "support/StandInTool.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdlib>
#include <algorithm>
#include <functional>
#include <unistd.h>

using namespace kelvo::platform;
using kelvo::testing::FixtureHome;
using kelvo::testing::StandInTool;

namespace {

// launchctl names a user's login domain gui/<uid>, so the expected calls depend on who runs the
// tests.
std::string uid() { return std::to_string(::getuid()); }

// The body goes in as it is, without escaping, so it must be well-formed XML. Its top element need
// not be a dict, which the array.plist case relies on.
std::string xmlPlist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" + body + "</plist>\n";
}

// The binary encoding of { Label: label, Program: program }.
std::string binaryPlist(const char* label, const char* program) {
    // The dict takes over each string node it is given, so the one plist_free below releases them
    // too. The encoded bytes are a separate buffer with its own free.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "Label", plist_new_string(label));
    plist_dict_set_item(dict, "Program", plist_new_string(program));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    // Binary plists contain zero bytes, so the length must be passed; building from the pointer
    // alone would cut the text short. The copy has to be made before the buffer is freed.
    std::string out(bytes, length);
    std::free(bytes);
    plist_free(dict);
    return out;
}

// Keeps the order of the items, so one comparison checks sorting, naming and state together: a
// disabled com.z becomes "com.z (off)".
std::vector<std::string> labels(const std::vector<LaunchItem>& items) {
    std::vector<std::string> out;
    for (const LaunchItem& i : items) out.push_back(i.label + (i.enabled ? "" : " (off)"));
    return out;
}

// A fixture home with a user and an all-users agent folder and a stand-in
// tool in place of launchctl or systemctl.
struct Agents {
    // Must stay the first member: members are initialised in order of declaration, and the tool's
    // initialiser calls home.mkdir.
    FixtureHome home;
    StandInTool tool{home.mkdir("bin"), "tool"};
    LaunchSetup setup;

    explicit Agents(ServiceManager manager) {
        setup.manager = manager;
        setup.tool = tool.path();
        // The folders are only named here, not created, so a test can leave one missing. Their
        // order is the order of the groups in what load returns.
        setup.folders = {{home.path("user-agents"), "Your account", false}, {home.path("all-agents"), "All users", true}};
    }
};

TEST(LaunchControl, PrintDisabledParse) {
    struct Case {
        const char* what;
        const char* output;
        std::set<std::string> disabled;
    };
    // The header line contains the word "disabled" but no arrow, so it adds nothing. A label
    // counts as off by its state, not by being listed: com.a.two => enabled stays out of the set.
    const Case cases[] = {
        {"header, a disabled and an enabled service, closing brace",
         "disabled services = {\n\t\"com.a.one\" => disabled\n\t\"com.a.two\" => enabled\n}\n", {"com.a.one"}},
        {"true and false", "\t\"com.b.yes\" => true\n\t\"com.b.no\" => false\n", {"com.b.yes"}},
        {"two arrows are ignored", "\"com.c\" => disabled => x\n", {}},
        {"no arrow", "com.d disabled\n", {}},
        {"blanks and quotes around the label; state after blanks", " \t\"com.e\"\t =>  \tdisabled\r\n", {"com.e"}},
        {"\"true\" anywhere in the state", "\"com.f\" => untrue-ish\n", {"com.f"}},
        {"\"disabled\" only as the state's start", "\"com.g\" => not disabled\n", {}},
        {"empty output", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LaunchControl::disabledLabels(c.output), c.disabled) << c.what;
}

TEST(LaunchControl, AgentsAreReadWithTheirFallBacks) {
    Agents a(ServiceManager::launchd);
    a.home.write("user-agents/b.plist", xmlPlist("<dict><key>Label</key><string>com.b</string>"
                                                 "<key>Program</key><string>/usr/bin/b</string>"
                                                 "<key>ProgramArguments</key><array><string>/other</string></array></dict>"));
    a.home.write("user-agents/a.plist", xmlPlist("<dict><key>ProgramArguments</key>"
                                                 "<array><string>/usr/bin/a</string><string>--flag</string></array></dict>"));
    // An empty argument array leaves no program to show, but the agent is still listed, with "" as
    // its program.
    a.home.write("user-agents/C.plist", xmlPlist("<dict><key>Label</key><string>com.c</string>"
                                                 "<key>ProgramArguments</key><array/></dict>"));
    // Both values have the wrong type and count as missing: the label falls back to the file name,
    // d.plist, and the program to "".
    a.home.write("user-agents/d.plist", xmlPlist("<dict><key>Label</key><integer>4</integer>"
                                                 "<key>Program</key><true/></dict>"));
    // This file and the next three give no item: a wrong ending, an array at the top, text that is
    // no plist, and a directory with a plist's name. None of them may keep the good files from
    // loading.
    a.home.write("user-agents/notes.txt", xmlPlist("<dict><key>Label</key><string>com.txt</string></dict>"));
    a.home.write("user-agents/array.plist", xmlPlist("<array><string>x</string></array>"));
    a.home.write("user-agents/broken.plist", "not a property list");
    a.home.mkdir("user-agents/folder.plist");
    a.home.write("all-agents/z.plist", binaryPlist("com.z", "/opt/z"));
    // The fallback label is also the key looked up in the tool's answer: "a.plist" => disabled
    // switches off the list that has no Label. com.b is listed as false and so is on, as are com.c
    // and d.plist, which are not listed at all.
    a.tool.setOutput("disabled services = {\n\t\"a.plist\" => disabled\n\t\"com.z\" => true\n\t\"com.b\" => false\n}\n");

    // The order is by file name within a folder, not by label: C.plist comes before a.plist
    // although its label com.c would sort after "a.plist". Folders are not merged, so com.z comes
    // last even though it sorts before d.plist.
    const std::vector<LaunchItem> items = LaunchControl::load(a.setup);
    // Plain byte order: capitals first; the label-less list goes by its file name.
    EXPECT_EQ(labels(items), (std::vector<std::string>{"com.c", "a.plist (off)", "com.b", "d.plist", "com.z (off)"}));
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], (LaunchItem{"com.c", a.home.path("user-agents/C.plist"), "", "Your account", true}));
    EXPECT_EQ(items[1].program, "/usr/bin/a");
    EXPECT_EQ(items[2].program, "/usr/bin/b");  // Program wins over ProgramArguments
    EXPECT_EQ(items[3].program, "");
    EXPECT_EQ(items[4], (LaunchItem{"com.z", a.home.path("all-agents/z.plist"), "/opt/z", "All users", false}));
    // One query serves both folders.
    EXPECT_EQ(a.tool.calls(), (std::vector<std::string>{"[print-disabled] [gui/" + uid() + "]"}));
}

TEST(LaunchControl, ALinkedListIsReadWhereItLeadsAndAMissingFolderGivesNothing) {
    Agents a(ServiceManager::launchd);
    // Label and program come from the file the link leads to, while the item keeps the path of the
    // link in the agent folder.
    const std::string target = a.home.write("elsewhere/real.plist", binaryPlist("com.linked", "/bin/l"));
    a.home.mkdir("all-agents");
    ASSERT_EQ(::symlink(target.c_str(), a.home.path("all-agents/linked.plist").c_str()), 0);
    // Leads nowhere, so it gives no item and does not disturb the good link beside it.
    ASSERT_EQ(::symlink("/nonexistent/x.plist", a.home.path("all-agents/dangling.plist").c_str()), 0);
    const std::vector<LaunchItem> items = LaunchControl::load(a.setup);  // no user folder at all
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (LaunchItem{"com.linked", a.home.path("all-agents/linked.plist"), "/bin/l", "All users", true}));
}

TEST(LaunchControl, SwitchingRunsTheToolInTheUsersDomain) {
    Agents a(ServiceManager::launchd);
    const LaunchItem allUsers{"com.x", "/Library/LaunchAgents/com.x.plist", "/bin/x", "All users", true};
    // Off takes two calls: disable keeps the agent from loading at later logins, and bootout ends
    // the one loaded now. An all-users agent is still switched in this user's own domain.
    LaunchControl::set(a.setup, allUsers, false);
    const std::string service = "[gui/" + uid() + "/com.x]";
    EXPECT_EQ(a.tool.calls(), (std::vector<std::string>{"[disable] " + service, "[bootout] " + service}));
    a.tool.clearCalls();
    // On is enable alone. No bootstrap follows, so the agent is not loaded at once.
    LaunchControl::set(a.setup, allUsers, true);
    EXPECT_EQ(a.tool.calls(), (std::vector<std::string>{"[enable] " + service}));
}

TEST(LaunchControl, AToolThatCannotStartOrHangsOrPrintsBadTextMarksNothingDisabled) {
    Agents a(ServiceManager::launchd);
    a.home.write("user-agents/one.plist", binaryPlist("com.one", "/bin/one"));
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    // In the last two cases the tool's text has a well-formed line that would switch com.one off.
    // The item must still read as on, so output with bad bytes is dropped whole, and so is that of
    // a run past its time limit.
    const Case cases[] = {
        {"missing tool", [&] { a.setup.tool = a.home.path("bin/missing"); }},
        {"not UTF-8", [&] { a.tool.setOutput("\"com.one\" => disabled\n\xff\xfe\n"); }},
        {"hangs", [&] {
             a.tool.setOutput("\"com.one\" => disabled\n");
             a.tool.setDelaySeconds(30);
             a.setup.timeLimit = std::chrono::milliseconds(300);
         }},
    };
    for (const Case& c : cases) {
        // Undoes only the first case. Output, delay and time limit stay as a case left them, so
        // the hanging case must be last; placed earlier, its delay would make the bad-text case
        // time out instead.
        a.setup.tool = a.tool.path();
        c.prepare();
        EXPECT_EQ(labels(LaunchControl::load(a.setup)), std::vector<std::string>{"com.one"}) << c.what;
        LaunchControl::set(a.setup, LaunchItem{"com.one", "", "", "", true}, false);  // quietly does nothing
    }
}

TEST(LaunchControl, ListUnitFilesParse) {
    // The second column decides. The third is the preset, so "disabled enabled" is off. States are
    // compared as whole words: masked is off, masked-runtime is not. A line without a state, like
    // lonely.service, is passed over.
    const char* output = "app.service                 enabled  enabled\n"
                         "off.service                 disabled enabled\n"
                         "gone.service                masked   enabled\n"
                         "static-unit.service         static   -\n"
                         "  spaced.service\tdisabled\n"
                         "runtime.service             masked-runtime enabled\n"
                         "lonely.service\n"
                         "\n";
    EXPECT_EQ(LaunchControl::disabledUnits(output), (std::set<std::string>{"off.service", "gone.service", "spaced.service"}));
    // Available through a link but not enabled: not started at login.
    EXPECT_EQ(LaunchControl::disabledUnits("dot.service linked enabled\n"), std::set<std::string>{"dot.service"});
    // unitFileStates keeps the state word itself, including those that do not mean off.
    EXPECT_EQ(LaunchControl::unitFileStates(output).at("static-unit.service"), "static");
    // Read as columns, this error text is a unit "Failed" in state "to", which does not mean off.
    EXPECT_TRUE(LaunchControl::disabledUnits("Failed to connect to bus: No medium found\n").empty());
}

TEST(LaunchControl, ExecStartProgram) {
    struct Case {
        const char* value;
        const char* program;
    };
    // Any run of the prefixes - @ : + ! is dropped, then the first word is taken, or the whole
    // quoted text, blanks included. %h becomes the home and %% a single %, while %u stays as
    // written. So "-:@/bin/all" gives /bin/all, and a lone "-" gives "".
    for (const Case& c : {Case{"/usr/bin/app --flag", "/usr/bin/app"}, Case{"-/usr/bin/may-fail", "/usr/bin/may-fail"},
                          Case{"@/usr/bin/real argv0", "/usr/bin/real"}, Case{"+!/bin/priv", "/bin/priv"},
                          Case{"!!/bin/x", "/bin/x"}, Case{"\"/opt/my app/run\" --x", "/opt/my app/run"},
                          Case{":/bin/unexpanded $X", "/bin/unexpanded"}, Case{"-:@/bin/all", "/bin/all"},
                          Case{"%h/bin/sync --watch", "/home/u/bin/sync"}, Case{"\"%h/my apps/run\"", "/home/u/my apps/run"},
                          Case{"/bin/100%%", "/bin/100%"}, Case{"/bin/%u-run", "/bin/%u-run"},
                          Case{"  \t/bin/indented", "/bin/indented"}, Case{"", ""}, Case{"-", ""}})
        EXPECT_EQ(LaunchControl::execStartProgram(c.value, "/home/u"), c.program) << c.value;
}

TEST(LaunchControl, UserUnitsAreReadAndSwitchedWithSystemctl) {
    Agents a(ServiceManager::systemdUser);
    a.home.write("user-agents/sync.service", "[Unit]\nDescription=Sync\n[Service]\nExecStart=-/usr/bin/sync-it --watch\n");
    a.home.write("user-agents/Beta.service", "[Service]\nType=oneshot\nExecStart=\nExecStart=/bin/beta\nExecStart=/bin/second\n");
    // No ExecStart at all: still a service, so it is listed with an empty program.
    a.home.write("user-agents/nothing.service", "[Service]\nType=simple\n");
    // This entry and the next four give no item: a timer, an ExecStart outside any [Service]
    // group, a name with a character that unit names may not have, and two directories that
    // systemd keeps beside units.
    a.home.write("user-agents/sync.timer", "[Timer]\nOnCalendar=daily\n");
    a.home.write("user-agents/no-group.service", "ExecStart=/bin/x\n");
    a.home.write("user-agents/bad*name.service", "[Service]\nExecStart=/bin/glob\n");
    a.home.mkdir("user-agents/default.target.wants");
    a.home.mkdir("user-agents/sync.service.d");
    a.home.write("all-agents/shared.service", "[Service]\nExecStart=/usr/libexec/shared\n");
    // Beta.service is left out on purpose to show that a unit the tool does not mention reads as
    // on.
    a.tool.setOutput("sync.service enabled enabled\nnothing.service disabled enabled\nshared.service disabled enabled\n");

    const std::vector<LaunchItem> items = LaunchControl::load(a.setup);
    EXPECT_EQ(labels(items), (std::vector<std::string>{"Beta.service", "nothing.service (off)", "sync.service",
                                                       "shared.service (off)"}));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].program, "/bin/beta");  // an empty ExecStart= clears the ones before it
    EXPECT_EQ(items[1].program, "");
    EXPECT_EQ(items[2], (LaunchItem{"sync.service", a.home.path("user-agents/sync.service"), "/usr/bin/sync-it",
                                    "Your account", true}));
    EXPECT_EQ(items[3].scope, "All users");
    EXPECT_EQ(a.tool.calls(), (std::vector<std::string>{"[--user] [list-unit-files] [--type=service] [--no-legend] [--no-pager]"}));

    a.tool.clearCalls();
    LaunchItem odd = items[2];
    odd.label = "-sync.service";  // a name that looks like an option stays a name
    LaunchControl::set(a.setup, odd, false);
    LaunchControl::set(a.setup, items[3], true);
    // Off also stops the running service, with --no-block so that the call does not wait for it to
    // end. On only enables it and does not start it.
    EXPECT_EQ(a.tool.calls(), (std::vector<std::string>{"[--user] [disable] [--] [-sync.service]",
                                                        "[--user] [stop] [--no-block] [--] [-sync.service]",
                                                        "[--user] [enable] [--] [shared.service]"}));
}

// A unit file that is itself a link (systemctl link, stow, home-manager):
// disable deletes every link to the unit, that one too, as the stand-in
// does here. It is put back as it was, so the unit stays to be switched on.
TEST(LaunchControl, ALinkedUnitKeepsItsLinkAcrossOffAndOn) {
    Agents a(ServiceManager::systemdUser);
    a.home.write("dotfiles/systemd/dot.service", "[Service]\nExecStart=%h/bin/dot\n");
    a.home.mkdir("user-agents");
    const std::string link = a.home.path("user-agents/dot.service");
    // The relative text resolves from the folder holding the link, so it leads to the file under
    // dotfiles.
    ASSERT_EQ(::symlink("../dotfiles/systemd/dot.service", link.c_str()), 0);
    a.tool.setAction("case \"$*\" in *disable*) rm -f '" + link + "';; esac");
    a.tool.setOutput("dot.service enabled enabled\n");

    const std::vector<LaunchItem> items = LaunchControl::load(a.setup);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].program, a.home.home() + "/bin/dot");
    EXPECT_EQ(items[0].fixedBecause, "");
    a.tool.clearCalls();
    LaunchControl::set(a.setup, items[0], false);
    EXPECT_EQ(a.tool.calls(), (std::vector<std::string>{"[--user] [disable] [--] [dot.service]",
                                                        "[--user] [stop] [--no-block] [--] [dot.service]"}));
    // readlink writes no terminator. The zeroed buffer and the size less one leave a zero at the
    // end for the string comparison.
    char text[256] = {};
    ASSERT_GT(::readlink(link.c_str(), text, sizeof text - 1), 0) << "the link is gone";
    EXPECT_STREQ(text, "../dotfiles/systemd/dot.service");  // the same link, relative as stow made it

    a.tool.setOutput("dot.service linked enabled\n");
    const std::vector<LaunchItem> off = LaunchControl::load(a.setup);
    EXPECT_EQ(labels(off), std::vector<std::string>{"dot.service (off)"});
    a.tool.clearCalls();
    LaunchControl::set(a.setup, off[0], true);
    EXPECT_EQ(a.tool.calls(), std::vector<std::string>{"[--user] [enable] [--] [dot.service]"});
}

// An all-users unit is started by the all-users links, which --user disable
// leaves: off is this user's mask, and on takes it away. Units nobody can
// switch here show why.
TEST(LaunchControl, AllUsersUnitsAreMaskedForThisUserAndFixedOnesAreLeftAlone) {
    Agents a(ServiceManager::systemdUser);
    a.home.mkdir("user-agents");
    a.home.write("all-agents/shared.service", "[Service]\nExecStart=/usr/libexec/shared\n");
    a.home.write("all-agents/idle.service", "[Service]\nExecStart=/usr/libexec/idle\n[Install]\nWantedBy=default.target\n");
    a.home.write("all-agents/helper.service", "[Service]\nExecStart=/usr/libexec/helper\n");
    a.home.write("all-agents/worker@.service", "[Service]\nExecStart=/usr/libexec/worker %i\n");
    // A unit linked to /dev/null is masked, and here the link is in the all-users folder, so a
    // user's own unmask could not lift it.
    ASSERT_EQ(::symlink("/dev/null", a.home.path("all-agents/banned.service").c_str()), 0);
    const std::string mask = a.home.path("user-agents/shared.service");
    // The blanks around mask matter: "--user unmask -- ..." contains "mask" but not " mask ", so
    // it goes on to the second branch. The link made here is real, and the second load below finds
    // it.
    a.tool.setAction("case \"$*\" in *' mask '*) ln -s /dev/null '" + mask + "';; *unmask*) rm -f '" + mask +
                     "';; esac");
    a.tool.setOutput("shared.service enabled enabled\nidle.service disabled enabled\nhelper.service static -\n"
                     "worker@.service disabled enabled\nbanned.service masked enabled\n");

    std::vector<LaunchItem> items = LaunchControl::load(a.setup);
    EXPECT_EQ(labels(items), (std::vector<std::string>{"banned.service (off)", "helper.service", "idle.service (off)",
                                                       "shared.service", "worker@.service (off)"}));
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].fixedBecause, "masked for all users");
    EXPECT_EQ(items[1].fixedBecause, "static: started by other services only");
    EXPECT_EQ(items[4].fixedBecause, "template: only its instances run");
    EXPECT_EQ(items[2].fixedBecause, "");
    EXPECT_EQ(items[3].fixedBecause, "");
    EXPECT_TRUE(items[3].allUsers);

    a.tool.clearCalls();
    // Each fixed item is asked for the opposite of its present state, so the empty record shows
    // that set refuses it, not that there was nothing to change.
    for (const LaunchItem& fixed : {items[0], items[1], items[4]}) LaunchControl::set(a.setup, fixed, !fixed.enabled);
    EXPECT_TRUE(a.tool.calls().empty());

    LaunchControl::set(a.setup, items[3], false);
    LaunchControl::set(a.setup, items[2], true);  // off with no mask: enabled for this user
    EXPECT_EQ(a.tool.calls(), (std::vector<std::string>{"[--user] [mask] [--] [shared.service]",
                                                        "[--user] [stop] [--no-block] [--] [shared.service]",
                                                        "[--user] [enable] [--] [idle.service]"}));

    // The mask is no unit of the user's own; the all-users unit reads off.
    a.tool.setOutput("shared.service masked enabled\n");
    // "masked" alone does not say whose mask it is. The link in the user's folder marks this one
    // as the user's own, so the unit stays switchable, unlike banned.service above.
    items = LaunchControl::load(a.setup);
    // The user's folder is listed first, so if the mask counted as a unit, this search would find
    // it and the scope below would be "Your account".
    const auto shared = std::find_if(items.begin(), items.end(), [](const LaunchItem& i) { return i.label == "shared.service"; });
    ASSERT_NE(shared, items.end());
    EXPECT_EQ(shared->scope, "All users");
    EXPECT_FALSE(shared->enabled);
    EXPECT_EQ(shared->fixedBecause, "");
    a.tool.clearCalls();
    LaunchControl::set(a.setup, *shared, true);
    EXPECT_EQ(a.tool.calls(), std::vector<std::string>{"[--user] [unmask] [--] [shared.service]"});
    EXPECT_FALSE(LaunchControl::isMaskFile(mask));
}

TEST(LaunchControl, WithoutAUserServiceManagerEveryUnitReadsEnabled) {
    Agents a(ServiceManager::systemdUser);
    a.home.write("user-agents/one.service", "[Service]\nExecStart=/bin/one\n");
    a.setup.tool = a.home.path("bin/no-systemctl");
    EXPECT_EQ(labels(LaunchControl::load(a.setup)), std::vector<std::string>{"one.service"});
    // As a real systemctl answers when no user manager runs.
    a.setup.tool = a.tool.path();
    // The message is parsed like any other output and names no unit in the folder, so one.service
    // keeps the default, on.
    a.tool.setOutput("Failed to connect to bus: No medium found\n");
    EXPECT_EQ(labels(LaunchControl::load(a.setup)), std::vector<std::string>{"one.service"});
}

TEST(LaunchControl, TheProfilesFolders) {
    // Has to exist before forProfile is called, since the user's folders are expected under this
    // home and not under that of the person running the tests.
    FixtureHome home;
    const LaunchSetup mac = LaunchSetup::forProfile(ProfileKind::mac);
    EXPECT_EQ(mac.tool, "/bin/launchctl");
    ASSERT_EQ(mac.folders.size(), 2u);
    EXPECT_EQ(mac.folders[0].path, home.path("Library/LaunchAgents"));
    EXPECT_EQ(mac.folders[0].scope, "Your account");
    EXPECT_EQ(mac.folders[1].path, "/Library/LaunchAgents");
    EXPECT_EQ(mac.folders[1].scope, "All users");
    const LaunchSetup onLinux = LaunchSetup::forProfile(ProfileKind::linux);
    EXPECT_EQ(onLinux.manager, ServiceManager::systemdUser);
    ASSERT_EQ(onLinux.folders.size(), 2u);
    EXPECT_EQ(onLinux.folders[0].path, home.path(".config/systemd/user"));
    EXPECT_EQ(onLinux.folders[1].path, "/etc/systemd/user");
}

} // namespace
