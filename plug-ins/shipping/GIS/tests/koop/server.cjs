// Serves the GeoJSON files of the folder given as feature services on the
// loopback port given, and prints "listening <port>" once it accepts.
const Koop = require('@koopjs/koop-core');
const provider = require('@koopjs/provider-file-geojson');

const koop = new Koop({ logLevel: 'error' });
koop.register(provider, { dataDir: process.argv[3] || './data' });
const server = koop.server.listen(Number(process.argv[2] || 0), '127.0.0.1', () => {
  console.log(`listening ${server.address().port}`);
});
