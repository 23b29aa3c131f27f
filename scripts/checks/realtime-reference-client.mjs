// A manual check of a running vorla-service's realtime feed with the reference JavaScript
// realtime client (not part of the test suite or CI): signs up a throw-away account, then, in
// serializer 2.0.0 (the client's default) and in 1.0.0, subscribes to the account's designs with
// a "user_id=eq.<id>" filter in upper and in lower case, inserts one design and expects exactly
// one INSERT on each subscription, converted by the column types the feed sends.
//   npm install @supabase/realtime-js ws     (in a scratch folder, then copy this file there)
//   vorla-service --data-dir /tmp/scratch --port 0   (prints "listening <url>" and "anon-key <key>")
//   node realtime-reference-client.mjs <url> <anon key>   (prints the client version and PASS)
import { createRequire } from 'node:module';
import { randomUUID } from 'node:crypto';
import { RealtimeClient } from '@supabase/realtime-js';
import ws from 'ws';

const require = createRequire(import.meta.url);
const clientVersion = require('@supabase/realtime-js/package.json').version;
const [base, anonKey] = process.argv.slice(2);
if (!base || !anonKey) throw new Error('usage: node realtime-reference-client.mjs <url> <anon key>');
console.log(`@supabase/realtime-js ${clientVersion}`);

const signUp = await fetch(`${base}/auth/v1/signup`, {
  method: 'POST', headers: { apikey: anonKey, 'Content-Type': 'application/json' },
  body: JSON.stringify({ email: `realtime-check-${Date.now()}@example.com`, password: 'secret-pass-123' }),
});
if (!signUp.ok) throw new Error(`sign-up failed ${signUp.status}`);
const session = await signUp.json();
const userId = session.user.id;

const within = (ms, what, promise) => Promise.race([
  promise,
  new Promise((_, reject) => setTimeout(() => reject(new Error(`${what}: nothing after ${ms} ms`)), ms)),
]);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function insertDesign(name) {
  const answer = await fetch(`${base}/rest/v1/samples`, {
    method: 'POST',
    headers: { apikey: anonKey, Authorization: `Bearer ${session.access_token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ id: randomUUID(), user_id: userId, name, category_name: 'Cards', platform_confidence: 0.5,
                           tokens_data: { colors: ['#112233'] }, color_hexes: ['#112233'] }),
  });
  if (answer.status !== 201) throw new Error(`insert failed ${answer.status}: ${await answer.text()}`);
}

async function check(vsn) {
  const client = new RealtimeClient(`${base.replace(/^http/, 'ws')}/realtime/v1`, {
    params: { apikey: anonKey }, vsn, transport: ws,
  });
  await client.setAuth(session.access_token);
  const received = { upper: [], lower: [] };
  const channels = [];
  for (const [label, id] of [['upper', userId.toUpperCase()], ['lower', userId.toLowerCase()]]) {
    const channel = client.channel(`check-${vsn}-${label}`);
    channel.on('postgres_changes', { event: '*', schema: 'public', table: 'samples', filter: `user_id=eq.${id}` },
               (change) => received[label].push(change));
    await within(5000, `subscribe ${vsn} ${label}`, new Promise((resolve, reject) => {
      channel.subscribe((status, error) => {
        if (status === 'SUBSCRIBED') resolve();
        else if (status !== 'CLOSED') reject(new Error(`subscribe ${vsn} ${label}: ${status} ${error?.message ?? ''}`));
      });
    }));
    channels.push(channel);
  }
  const name = `checked in ${vsn}`;
  await insertDesign(name);
  await within(5000, `INSERT in ${vsn}`, (async () => {
    while (received.upper.length === 0 || received.lower.length === 0) await pause(20);
  })());
  await pause(500); // a second frame would arrive meanwhile
  for (const [label, changes] of Object.entries(received)) {
    if (changes.length !== 1) throw new Error(`${vsn} ${label}: ${changes.length} changes instead of one`);
    const [change] = changes;
    if (change.eventType !== 'INSERT' || change.new.name !== name || change.new.user_id !== userId
        || change.new.platform_confidence !== 0.5 || change.new.is_public !== false
        || change.new.tokens_data?.colors?.[0] !== '#112233' || change.errors !== null)
      throw new Error(`${vsn} ${label}: unexpected change ${JSON.stringify(change)}`);
  }
  for (const channel of channels) await client.removeChannel(channel);
  client.disconnect();
  console.log(`${vsn}: one INSERT on the upper- and the lower-case filter`);
}

await check('2.0.0');
await check('1.0.0');
console.log('PASS');
process.exit(0);
