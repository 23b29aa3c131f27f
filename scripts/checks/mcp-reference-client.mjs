// A manual check of a running vorla-service's /mcp endpoint with the reference MCP client
// (not part of the test suite or CI): authorization (discovery, registration, PKCE, sign-in
// through the local account page), then tools/list, each tool, a refused input and the
// connection as the AI tools page reads it. Signs up a throw-away account.
//   npm install @modelcontextprotocol/sdk      (in a scratch folder, then copy this file there)
//   vorla-service --data-dir /tmp/scratch --port 0   (prints "listening <url>" and "anon-key <key>")
//   node mcp-reference-client.mjs <url> <anon key>   (prints PASS at the end)
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StreamableHTTPClientTransport } from '@modelcontextprotocol/sdk/client/streamableHttp.js';
import { UnauthorizedError } from '@modelcontextprotocol/sdk/client/auth.js';

const [base, anonKey] = process.argv.slice(2);
const email = `tool-check-${Date.now()}@example.com`;
const password = 'secret-pass-123';

const signUp = await fetch(`${base}/auth/v1/signup`, {
  method: 'POST', headers: { apikey: anonKey, 'Content-Type': 'application/json' },
  body: JSON.stringify({ email, password }),
});
if (!signUp.ok) throw new Error(`sign-up failed ${signUp.status}`);

const redirectUrl = 'http://127.0.0.1:33418/callback';
let clientInformation, tokens, verifier, code;
const provider = {
  get redirectUrl() { return redirectUrl; },
  get clientMetadata() {
    return { client_name: 'reference-sdk-check', redirect_uris: [redirectUrl],
             grant_types: ['authorization_code', 'refresh_token'], response_types: ['code'],
             token_endpoint_auth_method: 'none' };
  },
  clientInformation() { return clientInformation; },
  saveClientInformation(info) { clientInformation = info; },
  tokens() { return tokens; },
  saveTokens(t) { tokens = t; },
  saveCodeVerifier(v) { verifier = v; },
  codeVerifier() { return verifier; },
  // The "browser": open the authorize page, sign in on the local account page, read the code.
  async redirectToAuthorization(url) {
    console.log('authorize:', url.origin + url.pathname);
    const page = await fetch(url, { redirect: 'manual' });
    const html = await page.text();
    const flow = /name="flow_id" value="([^"]+)"/.exec(html)?.[1];
    if (!flow) throw new Error(`no sign-in form (${page.status}): ${html.slice(0, 200)}`);
    const action = /action="([^"]+)"/.exec(html)[1].replace(/&amp;/g, '&');
    const signIn = await fetch(new URL(action, url), {
      method: 'POST', redirect: 'manual', headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams({ flow_id: flow, email, password }),
    });
    const back = new URL(signIn.headers.get('location'));
    if (back.searchParams.get('state') !== url.searchParams.get('state')) throw new Error('state lost');
    code = back.searchParams.get('code');
  },
};

const mcpUrl = new URL(`${base}/mcp`);
let transport = new StreamableHTTPClientTransport(mcpUrl, { authProvider: provider });
const client = new Client({ name: 'reference-sdk-check', version: '1.0.0' });
try {
  await client.connect(transport);
} catch (error) {
  if (!(error instanceof UnauthorizedError)) throw error;
  await transport.finishAuth(code);
  transport = new StreamableHTTPClientTransport(mcpUrl, { authProvider: provider });
  await client.connect(transport);
}
console.log('connected; protocol', transport.protocolVersion, 'session', Boolean(transport.sessionId));
const { tools } = await client.listTools();
console.log('tools:', tools.map((t) => t.name).join(', '));
const profile = await client.callTool({ name: 'get_design_profile', arguments: {} });
console.log('profile:', profile.isError ? 'ERROR' : 'ok', JSON.stringify(profile.structuredContent).slice(0, 120));
const search = await client.callTool({ name: 'search_designs', arguments: { query: 'board', limit: 5 } });
console.log('search:', search.isError ? 'ERROR' : 'ok', JSON.stringify(search.structuredContent));
const design = await client.callTool({ name: 'get_design', arguments: { design_id: '5a000000-0000-4000-8000-000000000001' } });
console.log('get_design (unknown id):', design.isError ? 'tool error as expected' : 'ok', design.content[0].text);
const feedback = await client.callTool({ name: 'record_design_feedback', arguments: { statement: 'Prefers calm, dense tables.' } });
console.log('feedback:', feedback.isError ? 'ERROR' : 'ok', JSON.stringify(feedback.structuredContent));
try {
  await client.callTool({ name: 'search_designs', arguments: { limit: 'ten' } });
  console.log('bad input: NOT refused');
} catch (error) {
  console.log('bad input refused:', error.message);
}
await client.ping();
console.log('ping ok');
// The connection as the AI tools page reads it.
const connections = await fetch(`${base}/rest/v1/rpc/mcp_my_connections`, {
  method: 'POST', headers: { apikey: anonKey, Authorization: `Bearer ${tokens.access_token}`, 'Content-Type': 'application/json' },
  body: '{}',
});
console.log('mcp_my_connections:', await connections.text());
await transport.terminateSession();
await client.close();
console.log('PASS');
