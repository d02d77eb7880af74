// Applying a real memory to a document: which segments are looked up and
// which hits they take, machine translation where the memory has nothing,
// one undo level for the whole run, and a document's own translations
// coming back as exact matches.
#include "memory_fixture.h"

#include "document/mtclient.h"
#include "document/tmmatch.h"
#include "textcore/delimsets.h"
#include "textcore/segtok.h"

namespace {

// Segment i of a document made by FillSources is kPairs[i - 1], so the order matters to the tests
// that index into this list.
const std::vector<SegPair> kPairs = {
    {"The printer is out of paper.", "Der Drucker hat kein Papier."},
    {"Close the lid before you start the machine.", "Schliessen Sie den Deckel vor dem Start."},
    {"Remove the cartridge from its box.", "Nehmen Sie die Patrone aus der Schachtel."},
    {"The scanner needs a new driver.", "Der Scanner braucht einen neuen Treiber."},
};

class ApplyTest : public MemoryDocTest {
protected:
    void StoreAll()
    {
        // A failed ASSERT_EQ leaves only this helper, not the calling test, which would then run
        // on with a partly filled memory.
        for (const SegPair& pair : kPairs)
            ASSERT_EQ(1, Store(pair.source, pair.translation));
    }
    // The document: the pairs' sources without translations.
    void FillSources()
    {
        std::vector<SegPair> sources;
        for (const SegPair& pair : kPairs)
            sources.push_back({pair.source, ""});
        FillPairs(*m_doc, sources);
    }
    // Runs silently, outside analysis and without progress bars. It also expects the memory to be
    // usable, so a test has to store at least one pair in the document's languages first.
    void Apply(double accept, int& exact, int& fuzzy, int allowMT = 0)
    {
        m_doc->m_dApplyAccept = accept;
        int usable = 0;
        m_doc->ReApplyTM(NULL, 0, 0, NULL, 0, 0, exact, fuzzy, usable, 1, 0, allowMT);
        EXPECT_EQ(1, usable);
    }
};

TEST_F(ApplyTest, OwnTranslationsComeBackExactForEverySegment)
{
    StoreAll();
    FillSources();
    int exact = 0, fuzzy = 0;
    // With acceptance at 100 only exact hits can be taken, which is why the fuzzy count has to
    // stay at 0.
    Apply(100.0, exact, fuzzy);
    for (int i = 1; i <= static_cast<int>(kPairs.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(100.0, Record(*m_doc, i).m_dScore);
        // SD_COUNTED is masked out because word counting may set it along the way; what is tested
        // is that no other flag remains beside SD_MATCHED.
        EXPECT_EQ(SD_MATCHED, Record(*m_doc, i).m_nFlags & ~SD_COUNTED);
        EXPECT_EQ(kPairs[i - 1].translation, TranslationOf(*m_doc, i));
    }
    EXPECT_GT(exact, 0);
    EXPECT_EQ(0, fuzzy);
}

// Segment 1 of the document in the given state against an exact hit: the
// resulting flags (counts aside) and score.
struct ApplyRule {
    const char* name;
    LONG flags;
    double score;
    double accept;
    LONG wantFlags;
    double wantScore;
    bool translated;
};

TEST_F(ApplyTest, ApplyRulesForExactHits)
{
    StoreAll();
    // The two rows at 100 with SD_PROPAGATED and SD_EDITED are both looked up and both meet a hit
    // of 100, but only the propagated one accepts a tie. In the last row the hit of 100 beats both
    // the limit of 80 and the segment's 75, and SD_MT has to disappear with the old translation.
    const ApplyRule rules[] = {
        {"open segment takes the hit", 0, 0.0, 100.0, SD_MATCHED, 100.0, true},
        {"at 100 without a flag it is skipped", SD_MATCHED, 100.0, 100.0, SD_MATCHED, 100.0, false},
        {"provisional at 100 takes an equal hit", SD_MATCHED | SD_PROPAGATED, 100.0, 100.0, SD_MATCHED, 100.0, true},
        {"edited at 100 rejects an equal hit", SD_EDITED, 100.0, 100.0, SD_EDITED, 100.0, false},
        {"confirmed is never looked up", SD_ACCEPTED, 0.0, 75.0, SD_ACCEPTED, 0.0, false},
        {"locked is never looked up", SD_LOCKED, 0.0, 75.0, SD_LOCKED, 0.0, false},
        {"machine translation is replaced", SD_MATCHED | SD_MT, 75.0, 80.0, SD_MATCHED, 100.0, true},
    };
    for (const ApplyRule& rule : rules) {
        SCOPED_TRACE(rule.name);
        // Filled anew for each rule, since a rule that takes the hit leaves a translation, flags
        // and a score behind.
        FillPairs(*m_doc, {{kPairs[0].source, ""}});
        Record(*m_doc, 1).m_nFlags = rule.flags | SD_COUNTED;
        Record(*m_doc, 1).m_dScore = rule.score;
        int exact = 0, fuzzy = 0;
        Apply(rule.accept, exact, fuzzy);
        EXPECT_EQ(rule.wantFlags, Record(*m_doc, 1).m_nFlags & ~SD_COUNTED);
        EXPECT_EQ(rule.wantScore, Record(*m_doc, 1).m_dScore);
        EXPECT_EQ(rule.translated ? kPairs[0].translation : "", TranslationOf(*m_doc, 1));
    }
}

TEST_F(ApplyTest, FuzzyHitsAreJudgedAgainstAcceptanceAndTheSegmentsScore)
{
    StoreAll();
    const char* changed = "The printer is out of blue paper.";
    // The matcher's own score of the hit decides.
    FillPairs(*m_doc, {{changed, ""}});
    CTMMatch match(m_doc.get());
    CSegTok tok(&m_doc->m_SourceSegList, g_szSeps, g_szPunct, 1252, "EN-US", Record(*m_doc, 1).m_posSource);
    // The score of the changed sentence is measured first and the cases are set relative to it, so
    // the test doesn't depend on the matcher's exact formula. The two asserts after it make sure
    // the hit really is a fuzzy one.
    ASSERT_EQ(1, match.FindClosestMatches(1, m_doc->m_SourceSegList, Record(*m_doc, 1).m_posSource, &tok, 50.0, 1,
                                          1, 0));
    const double best = match.m_dBestScore;
    ASSERT_GT(best, 50.0);
    ASSERT_LT(best, 100.0);

    struct Case {
        const char* name;
        LONG flags;
        double score;
        double accept;
        // In the first case the limit lies 5 below the hit, and the hit is taken; in the second it
        // lies 0.5 above, and nothing is. The last two give the segment the hit's own score, where
        // SD_PROPAGATED alone decides the tie.
        bool taken;
    } cases[] = {
        {"above acceptance", 0, 0.0, best - 5, true},
        {"below acceptance", 0, 0.0, best + 0.5, false},
        {"not better than the segment", SD_MATCHED, best, best - 5, false},
        {"equal and provisional", SD_MATCHED | SD_PROPAGATED, best, best - 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillPairs(*m_doc, {{changed, ""}});
        Record(*m_doc, 1).m_nFlags = c.flags;
        Record(*m_doc, 1).m_dScore = c.score;
        int exact = 0, fuzzy = 0;
        Apply(c.accept, exact, fuzzy, 0);
        EXPECT_EQ(c.taken, TranslationOf(*m_doc, 1) == kPairs[0].translation);
        if (c.taken) {
            EXPECT_EQ(best, Record(*m_doc, 1).m_dScore);
            EXPECT_EQ(SD_MATCHED, Record(*m_doc, 1).m_nFlags & ~SD_COUNTED);
            EXPECT_GT(fuzzy, 0);
        }
    }
}

TEST_F(ApplyTest, MachineTranslationWhereTheMemoryHasNothing)
{
    StoreAll();
    FakeMachineTranslation& mt = InstallMT();
    // Segment 1 has an exact hit and must not be sent. Segment 2 has none and begins with a type
    // mark, which should be gone from what the component receives.
    FillPairs(*m_doc, {{kPairs[0].source, ""}, {"K Something the memory never saw at all.", ""}});
    int exact = 0, fuzzy = 0;
    Apply(100.0, exact, fuzzy, 1);
    EXPECT_EQ(100.0, Record(*m_doc, 1).m_dScore);
    EXPECT_EQ(SD_MATCHED, Record(*m_doc, 1).m_nFlags & ~SD_COUNTED);
    // 75 is 100 less the document's penalty, so the penalty here is 25.
    EXPECT_EQ(75.0, Record(*m_doc, 2).m_dScore);
    EXPECT_EQ(SD_MATCHED | SD_MT, Record(*m_doc, 2).m_nFlags & ~SD_COUNTED);
    ASSERT_EQ(1u, mt.m_sent.size());
    EXPECT_EQ("Something the memory never saw at all.", mt.m_sent[0]); // type mark dropped
    EXPECT_EQ("MT[Something the memory never saw at all.]", TranslationOf(*m_doc, 2));
}

TEST_F(ApplyTest, MachineTranslationNeverReplacesAFuzzyTranslationScoredAtOrAboveIt)
{
    StoreAll();
    FakeMachineTranslation& mt = InstallMT();
    const char* unseen = "Something the memory never saw at all.";
    struct Case {
        double score;
        // The boundary is 100 - 25 = 75. Scores of 90 and 75 are not below it and keep their
        // translation, while 74.5 is and gets replaced.
        bool translated;
    } cases[] = {{90.0, false}, {75.0, false}, {74.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        FillPairs(*m_doc, {{unseen, "Eine ungefaehre Uebersetzung."}});
        Record(*m_doc, 1).m_nFlags = SD_MATCHED;
        Record(*m_doc, 1).m_dScore = c.score;
        // The fake keeps what it was sent, so an earlier case would otherwise make this one look
        // translated.
        mt.m_sent.clear();
        int exact = 0, fuzzy = 0;
        Apply(70.0, exact, fuzzy, 1);
        EXPECT_EQ(c.translated, !mt.m_sent.empty());
        EXPECT_EQ(c.translated ? 75.0 : c.score, Record(*m_doc, 1).m_dScore);
        EXPECT_EQ(c.translated ? "MT[Something the memory never saw at all.]" : "Eine ungefaehre Uebersetzung.",
                  TranslationOf(*m_doc, 1));
    }
}

TEST_F(ApplyTest, WithoutTheComponentMachineTranslationSaysSoAndTranslatesNothing)
{
    FillPairs(*m_doc, {{"Nothing in the memory.", ""}});
    m_boxes.Clear();
    int mtWords = 0;
    m_doc->ReApplyMT(NULL, 0, 0, NULL, 0, 0, mtWords);
    EXPECT_EQ(0, mtWords);
    // No fake is installed, so loading fails. Exactly one box shows that the component is asked
    // for once in the run and not again for each segment.
    ASSERT_EQ(1u, m_boxes.Boxes().size());
    EXPECT_NE(std::string::npos, m_boxes.Boxes()[0].text.find("K63MTA.DLL failed to load."));
    EXPECT_EQ("", TranslationOf(*m_doc, 1));
    EXPECT_NE(0, Record(*m_doc, 1).m_nFlags & SD_COUNTED); // the counts are still made
}

TEST_F(ApplyTest, ReApplyMTTranslatesOpenSegmentsAtThePenalty)
{
    FakeMachineTranslation& mt = InstallMT();
    FillPairs(*m_doc, {{"One open segment.", ""}, {"A confirmed one.", "Bestaetigt."}, {"Exact.", "Genau."}});
    Record(*m_doc, 2).m_nFlags = SD_ACCEPTED;
    Record(*m_doc, 3).m_nFlags = SD_MATCHED;
    Record(*m_doc, 3).m_dScore = 100.0;
    // Without a penalty, machine translation scores a full 100. SD_MT still sets it apart from an
    // exact hit out of the memory.
    m_doc->m_dMTPenalty = 0.0;
    int mtWords = 0;
    m_doc->ReApplyMT(NULL, 0, 0, NULL, 0, 0, mtWords);
    EXPECT_EQ(100.0, Record(*m_doc, 1).m_dScore);
    EXPECT_EQ(SD_MATCHED | SD_MT, Record(*m_doc, 1).m_nFlags & ~SD_COUNTED);
    // Only "One open segment." is translated, giving three words and one call. Segment 2 is closed
    // by SD_ACCEPTED although its score is 0, and segment 3 is closed by its score of 100.
    EXPECT_EQ(3, mtWords);
    EXPECT_EQ(1, mt.m_nCalls);
    EXPECT_EQ("Bestaetigt.", TranslationOf(*m_doc, 2));
}

TEST_F(ApplyTest, ApplyThenOneUndoRestoresTheDocument)
{
    StoreAll();
    // One segment without a translation, one whose existing translation is replaced, and one the
    // memory doesn't know, so undo has to bring back both the added and the replaced items.
    FillPairs(*m_doc, {{kPairs[0].source, ""}, {kPairs[1].source, "Alt."}, {"Unknown words here.", ""}});
    m_doc->MarkUndoLevel();
    const std::string before = ListText(m_doc->m_TranSegList);
    int exact = 0, fuzzy = 0;
    m_doc->ApplyTMToDocument(100.0, 1, 0, exact, fuzzy);
    EXPECT_NE(before, ListText(m_doc->m_TranSegList));
    EXPECT_EQ(100.0, Record(*m_doc, 2).m_dScore);
    m_doc->Undo();
    EXPECT_EQ(before, ListText(m_doc->m_TranSegList));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(0.0, Record(*m_doc, i).m_dScore);
    // Nothing may be left to undo after the single step, which shows that the run didn't leave a
    // level for each segment.
    EXPECT_FALSE(m_doc->CanUndo());
}

TEST_F(ApplyTest, AMachineTranslationExceptionClosesTheProgressWindowAndTheUndoLevel)
{
    FakeMachineTranslation& mt = InstallMT();
    FillPairs(*m_doc, {{"First open segment.", ""}, {"Second open segment.", ""}});
    m_doc->MarkUndoLevel();
    // The first segment goes through and the second call throws. ReApplyMT doesn't catch it, so
    // the code around it has to close the progress window and the undo level while the exception
    // passes.
    mt.m_nThrowAt = 2;
    int mtWords = 0;
    bool thrown = false;
    try {
        m_doc->ApplyMTToDocument(mtWords);
    } catch (CException* e) {
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    // One begin and one end: the window was opened once and closed in spite of the exception.
    EXPECT_EQ(1, m_doc->m_nBegun);
    EXPECT_EQ(1, m_doc->m_nEnded);
    // What was translated before the failure is one closed level.
    EXPECT_EQ("MT[First open segment.]", TranslationOf(*m_doc, 1));
    ASSERT_TRUE(m_doc->CanUndo());
    m_doc->Undo();
    EXPECT_EQ("", TranslationOf(*m_doc, 1));
    EXPECT_EQ(0.0, Record(*m_doc, 1).m_dScore);
}

TEST_F(ApplyTest, BuildNonTranslatedSegsCopiesTagsOrTexts)
{
    FillPairs(*m_doc, {{"First.", ""}, {"Second.", "Zweite."}});
    m_doc->BuildNonTranslatedSegs(0);
    // The empty entry between the bars is segment 1's item, added with its text removed. It lands
    // between the header and "Zweite." because no earlier segment is translated, so the place
    // before segment 2 is used.
    EXPECT_EQ("<file>||Zweite.|", ListText(m_doc->m_TranSegList));
    // Filled again because the first call gave segment 1 a translation, and the second would
    // therefore skip it.
    FillPairs(*m_doc, {{"First.", ""}, {"Second.", "Zweite."}});
    m_doc->BuildNonTranslatedSegs(1);
    EXPECT_EQ("<file>|First.|Zweite.|", ListText(m_doc->m_TranSegList));
}

TEST_F(ApplyTest, MemoryWithoutTheLanguagesIsNotUsed)
{
    // The only pair stored has FR as its source language, so the document's own source language
    // has no records. The message is filled in although the call is silent.
    ASSERT_EQ(1, Store("Only French here today.", "Seulement.", "FR", "DE"));
    FillPairs(*m_doc, {{"Only French here today.", ""}});
    CString message;
    EXPECT_EQ(0, m_doc->DoesTMSupportCurrentLangs(1, message));
    EXPECT_NE(-1, message.Find("No translations found in the translation memory for language"));
}

} // namespace

namespace {

TEST_F(ApplyTest, BestOnlyStopsAtTheExactHitAndAllModeListsTheOthers)
{
    StoreAll();
    ASSERT_EQ(1, Store("The printer is out of toner.", "Der Drucker hat keinen Toner."));
    FillPairs(*m_doc, {{kPairs[0].source, ""}});
    POSITION pos = Record(*m_doc, 1).m_posSource;
    CSegTok tok(&m_doc->m_SourceSegList, g_szSeps, g_szPunct, 1252, "EN-US", pos);
    CTMMatch match(m_doc.get());
    // The 1 after the minimum score asks for the best hit only; the 0 in the second search lists
    // all hits from 50 up. The toner sentence is close enough to appear there, and the expected
    // count of 2 means the remaining pairs stay out.
    ASSERT_EQ(1, match.FindClosestMatches(1, m_doc->m_SourceSegList, pos, &tok, 50.0, 1, 1, 0));
    EXPECT_EQ(1, match.m_ClosestMatches.GetCount());
    EXPECT_EQ(100.0, match.m_dBestScore);
    const CClosestMatch& hit = match.m_ClosestMatches.GetHead();
    EXPECT_GT(hit.m_nTID, 0);
    EXPECT_EQ(1, hit.m_bIdentified);

    CTMMatch all(m_doc.get());
    ASSERT_EQ(1, all.FindClosestMatches(1, m_doc->m_SourceSegList, pos, &tok, 50.0, 0, 1, 0));
    ASSERT_EQ(2, all.m_ClosestMatches.GetCount());
    // The head must be the exact hit and the tail the weaker one, so the list is ordered best
    // first.
    EXPECT_EQ(100.0, all.m_ClosestMatches.GetHead().m_dScore);
    EXPECT_LT(all.m_ClosestMatches.GetTail().m_dScore, 100.0);
}

} // namespace

namespace {

// The source's header items, the file element among them.
void AddOpenTagHeader(CK63SubstDoc& doc)
{
    doc.EnableUndo(FALSE);
    // The header is copied only into an empty translation list, so what FillPairs put there has to
    // go. Undo is off meanwhile, which keeps this preparation out of the undo levels.
    doc.m_TranSegList.RemoveAll();
    // Differs on purpose from the expected element in both lc and cs, so a header copied over
    // unchanged from the source would fail the comparison.
    doc.m_SourceSegList.WriteGetHead().m_strText = CUString("<file lc=\"EN-US\" cs=\"x\">");
    doc.m_nTargetCP = 1252;
    doc.m_strSourceFile = "manual.rtf";
    doc.m_strDataType = "rtf";
    doc.m_strOTFTimeStamp = "20260101T000000Z";
    doc.EnableUndo(TRUE);
}

TEST_F(ApplyTest, EveryPathNamesTheSameCharsetInANewTranslationsHeader)
{
    // The target language and the charset name of code page 1252 must replace the source's values;
    // the other attributes come from the fields AddOpenTagHeader sets.
    const std::string want = "<file lc=\"DE\" cs=\"windows-1252\" tool=\"K63Subst.exe\" datatype=\"rtf\" "
                             "original=\"manual.rtf\" ts=\"20260101T000000Z\">";
    FillPairs(*m_doc, {{"Some text.", ""}});
    AddOpenTagHeader(*m_doc);
    int exact = 0, fuzzy = 0, usable = 0;
    // No pair is stored, since the header is written before the memory is consulted. The
    // comparison holds whether or not the memory is usable.
    m_doc->ReApplyTM(NULL, 0, 0, NULL, 0, 0, exact, fuzzy, usable, 1, 0, 0);
    EXPECT_EQ(want, Text(m_doc->m_TranSegList.GetHead().m_strText));

    FillPairs(*m_doc, {{"Some text.", ""}});
    AddOpenTagHeader(*m_doc);
    int mtWords = 0;
    m_doc->ReApplyMT(NULL, 0, 0, NULL, 0, 0, mtWords);
    EXPECT_EQ(want, Text(m_doc->m_TranSegList.GetHead().m_strText));

    // Changing the code page back and forth ends on the same name.
    m_doc->SetTransCp(65001);
    // The detour over 65001 has to leave no trace: back at 1252 the element must match the one
    // both runs wrote.
    m_doc->SetTransCp(1252);
    EXPECT_EQ(want, Text(m_doc->m_TranSegList.GetHead().m_strText));
}

} // namespace

namespace {

TEST_F(ApplyTest, AnalysisScoresSegmentsWithoutTouchingTheirText)
{
    StoreAll();
    FillPairs(*m_doc, {{kPairs[0].source, "Eigene Worte."}, {"Words the memory has never seen.", ""}});
    // An edited segment with a score of 0 is still open to lookup. Analysis then clears SD_EDITED
    // and stores 100, although the edited words themselves stay.
    Record(*m_doc, 1).m_nFlags = SD_EDITED;
    m_doc->m_dApplyAccept = 100.0;
    int exact = 0, fuzzy = 0, usable = 0;
    m_doc->ReApplyTM(NULL, 0, 0, NULL, 0, 0, exact, fuzzy, usable, 1, 1, 1);
    EXPECT_EQ("Eigene Worte.", TranslationOf(*m_doc, 1));
    EXPECT_EQ(100.0, Record(*m_doc, 1).m_dScore);
    EXPECT_EQ(SD_MATCHED, Record(*m_doc, 1).m_nFlags & ~SD_COUNTED);
    // Only segment 1 has a hit, so its word count is the entire exact total.
    EXPECT_EQ(static_cast<int>(Record(*m_doc, 1).m_dwWords), exact);
    EXPECT_EQ(0, fuzzy);
    EXPECT_EQ("", TranslationOf(*m_doc, 2)); // no machine translation in analysis
}

} // namespace
