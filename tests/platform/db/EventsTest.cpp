/*
 * Records the events a query fires and checks their order, then checks what remains when a handler
 * throws. The fixture sets up a cached-updates query over the orders table without opening it, and
 * wires its handlers to append their names to one shared list, which the first test reads and
 * empties between steps. Later tests replace single handlers with ones that throw or write, and
 * compare state, record number and field values. The last test listens through a DataSource and
 * counts its signals.
 */
#include "DbTestSupport.h"

#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/SilentAbort.h"

using namespace kolva::db;

namespace {

class EventsTest : public test::OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        q.setSession(session);
        q.sql().setText("SELECT ID, NOME FROM KOLVA_VEN.ORDEM ORDER BY ID");
        q.setUpdateObject(&upd);
        // The update object is given no SQL here. With cached updates on, a post only leaves the
        // change pending, so the tests can edit freely without writing to the table.
        q.setCachedUpdates(true);
        // The returned handler holds a copy of the pointer to a string literal, so it stays valid
        // after SetUp() has returned.
        auto log = [this](const char *name) {
            return [this, name](DataSet &) { events << name; };
        };
        q.beforeOpen = log("beforeOpen");
        q.afterOpen = log("afterOpen");
        q.afterClose = log("afterClose");
        q.beforeInsert = log("beforeInsert");
        q.afterInsert = log("afterInsert");
        q.onNewRecord = log("newRecord");
        q.beforeEdit = log("beforeEdit");
        q.afterEdit = log("afterEdit");
        q.beforePost = log("beforePost");
        q.afterPost = log("afterPost");
        q.beforeCancel = log("beforeCancel");
        q.afterCancel = log("afterCancel");
        q.beforeDelete = log("beforeDelete");
        q.afterDelete = log("afterDelete");
        q.beforeScroll = log("beforeScroll");
        q.afterScroll = log("afterScroll");
    }
    // Emptying the list on every call makes each expectation cover just the events fired since the
    // previous one.
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }

    Query q;
    UpdateSql upd;
    QStringList events;
};

TEST_F(EventsTest, OrderOfEventsForEachAction)
{
    q.open();
    EXPECT_EQ(take(), QStringList({"beforeOpen", "afterOpen", "afterScroll"}));
    q.next();
    EXPECT_EQ(take(), QStringList({"beforeScroll", "afterScroll"}));
    q.insert();
    // Inserting moves to a new record, so the scroll pair fires inside the insert pair, and
    // newRecord comes before afterInsert.
    EXPECT_EQ(take(), QStringList({"beforeInsert", "beforeScroll", "newRecord", "afterInsert", "afterScroll"}));
    q.fieldByName("ID").setAsInteger(9);
    q.post();
    EXPECT_EQ(take(), QStringList({"beforePost", "afterPost"}));
    EXPECT_EQ(q.recNo(), 2); // inserted before the record that was current
    q.edit();
    EXPECT_EQ(take(), QStringList({"beforeEdit", "afterEdit"}));
    q.cancel();
    EXPECT_EQ(take(), QStringList({"beforeCancel", "afterCancel"}));
    q.deleteRecord();
    // Deleting makes another record current, hence the scroll events around afterDelete.
    EXPECT_EQ(take(), QStringList({"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}));
    // Scrolling out of a modified edit posts it first.
    q.edit();
    q.fieldByName("NOME").setAsString("x");
    // Drops the edit events, so that the list below holds what next() alone caused.
    take();
    q.next();
    EXPECT_EQ(take(), QStringList({"beforePost", "afterPost", "beforeScroll", "afterScroll"}));
    // ...and out of an untouched insert cancels it.
    q.append();
    take();
    q.first();
    EXPECT_EQ(take(), QStringList({"beforeCancel", "afterCancel", "beforeScroll", "afterScroll"}));
    q.close();
    EXPECT_EQ(take(), QStringList({"afterClose"}));
}

TEST_F(EventsTest, SilentAbortInBeforePostKeepsTheEditAndTheValuesTyped)
{
    q.open();
    // A cleared NOME reads as an empty string, so the first post is stopped and the second, after
    // "ok" is typed, goes through the same handler.
    q.beforePost = [](DataSet &ds) {
        if (ds.fieldByName("NOME").asString().isEmpty())
            throw kolva::rtl::SilentAbort();
    };
    q.edit();
    q.fieldByName("ID").setAsInteger(77);
    q.fieldByName("NOME").clear();
    EXPECT_THROW(q.post(), kolva::rtl::SilentAbort);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 77);
    EXPECT_TRUE(q.modified());
    // The refused post must not reach the cache of updates; the accepted one below does.
    EXPECT_FALSE(q.updatesPending());
    q.fieldByName("NOME").setAsString("ok");
    q.post();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_TRUE(q.updatesPending());
}

TEST_F(EventsTest, SilentAbortInOtherBeforeEventsLeavesTheStateAsItWas)
{
    q.open();
    q.next();
    auto abort = [](DataSet &) { throw kolva::rtl::SilentAbort(); };
    q.beforeScroll = abort;
    EXPECT_THROW(q.next(), kolva::rtl::SilentAbort);
    EXPECT_EQ(q.recNo(), 2);
    // Inserting and deleting fire beforeScroll too, so it is released here; otherwise the aborts
    // below could come from the wrong event.
    q.beforeScroll = nullptr;
    q.beforeEdit = abort;
    EXPECT_THROW(q.edit(), kolva::rtl::SilentAbort);
    EXPECT_EQ(q.state(), DataSetState::Browse);
    q.beforeInsert = abort;
    EXPECT_THROW(q.insert(), kolva::rtl::SilentAbort);
    EXPECT_EQ(q.state(), DataSetState::Browse);
    q.beforeDelete = abort;
    EXPECT_THROW(q.deleteRecord(), kolva::rtl::SilentAbort);
    EXPECT_EQ(q.recordCount(), 3);
    q.beforeEdit = nullptr;
    q.edit();
    q.fieldByName("NOME").setAsString("digitado");
    q.beforeCancel = abort;
    EXPECT_THROW(q.cancel(), kolva::rtl::SilentAbort);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "digitado");
    q.beforeCancel = nullptr;
    q.close();
    q.beforeOpen = abort;
    EXPECT_THROW(q.open(), kolva::rtl::SilentAbort);
    EXPECT_FALSE(q.active());
}

TEST_F(EventsTest, FieldValidateCanRefuseAValueAndChangeFollowsAcceptedOnes)
{
    q.open();
    QStringList seen;
    Field &nome = q.fieldByName("NOME");
    // The handler already reads the new value through the field. If it throws, the field returns
    // to its former value and onChange is not called: "proibido" leaves only a validate entry, and
    // the text is still "bom".
    nome.onValidate = [&](Field &f) {
        seen << "validate:" + f.asString();
        if (f.asString() == "proibido")
            throw DbError("valor proibido");
    };
    nome.onChange = [&](Field &f) { seen << "change:" + f.asString(); };
    q.edit();
    nome.setAsString("bom");
    EXPECT_THROW(nome.setAsString("proibido"), DbError);
    EXPECT_EQ(nome.asString(), "bom");
    EXPECT_EQ(seen, QStringList({"validate:bom", "change:bom", "validate:proibido"}));
}

TEST_F(EventsTest, NewRecordDefaultsDoNotCountAsAChangeAndAFailureCancelsTheInsert)
{
    q.open();
    q.onNewRecord = [](DataSet &ds) { ds.fieldByName("NOME").setAsString("padrão"); };
    q.append();
    EXPECT_EQ(q.fieldByName("NOME").asString(), QString("padrão"));
    EXPECT_FALSE(q.modified());
    q.first(); // an untouched insert is cancelled
    EXPECT_EQ(q.recordCount(), 3);
    // The failure comes when the insert has already begun, so append() has to undo it: the state
    // is Browse again, on record 1, which was current before.
    q.onNewRecord = [](DataSet &) { throw DbError("falhou"); };
    EXPECT_THROW(q.append(), DbError);
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(q.recNo(), 1);
}

TEST_F(EventsTest, DataSourceHearsStateRecordAndDataChangesUnlessControlsAreDisabled)
{
    DataSource ds(&q);
    int state = 0, data = 0, scroll = 0, updateRecord = 0;
    QList<Field *> fields;
    QObject::connect(&ds, &DataSource::stateChanged, [&] { ++state; });
    QObject::connect(&ds, &DataSource::dataSetChanged, [&] { ++data; });
    QObject::connect(&ds, &DataSource::dataSetScrolled, [&] { ++scroll; });
    QObject::connect(&ds, &DataSource::recordChanged, [&](Field *f) { fields << f; });
    QObject::connect(&ds, &DataSource::updateRecord, [&] { ++updateRecord; });
    q.open();
    EXPECT_EQ(state, 1);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    q.next();
    EXPECT_EQ(scroll, 1);
    q.edit();
    q.fieldByName("NOME").setAsString("x");
    EXPECT_EQ(fields, QList<Field *>({&q.fieldByName("NOME")}));
    q.post();
    EXPECT_EQ(updateRecord, 1);
    // One change each for open, edit and post.
    EXPECT_EQ(state, 3);
    q.commitUpdates();
    q.disableControls();
    const int before = data + scroll;
    q.first();
    q.last();
    q.refresh();
    EXPECT_EQ(data + scroll, before);
    q.enableControls();
    // No scroll signal came while controls were disabled, so before - scroll is the data count
    // from that moment, and the 1 is the single dataSetChanged sent on enabling. With data 2 and
    // scroll 1, before is 3 and the expected count is 3 - 1 + 1 = 3.
    EXPECT_EQ(data, before - scroll + 1);
    {
        // Lives only for this block, so it is attached for one scroll and gone before close()
        // notifies the sources.
        DataSource second(&q);
        q.next();
    }
    q.close(); // the destroyed source is no longer called
    EXPECT_EQ(ds.state(), DataSetState::Inactive);
}

} // namespace
